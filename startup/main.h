#pragma once

#include <string_view>

namespace startup {

enum class Course { animation, dialog, end };

// The argument text compared whole: exactly "/S" or "/s", or exactly "/C" or "/c"; anything else ends.
Course ChooseCourse(std::string_view argumentText);

// The program's start: refuses a second instance, then follows the course of the argument text.
void Main();

}  // namespace startup
