// Resource ids shared by the resource script and the program.
#pragma once

#define YK_IDI_PROGRAM 1        // the program icon (lowest id: the one the shell shows)
#define YK_IDS_TITLE 1          // "SCRNSAVE:..." title under which the system lists the saver
#define YK_IDR_PICTURE_BASE 100 // picture N of the catalogue is RCDATA 100 + N
