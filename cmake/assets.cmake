# The 70 stored pictures in catalogue order (the program finds picture N at position N of this list),
# and the program icon.
set(YOKAI_PICTURES
  mekurabe/back.bmp
  mekurabe/king-0.bmp mekurabe/king-1.bmp mekurabe/king-2.bmp mekurabe/king-3.bmp mekurabe/king-4.bmp
  mekurabe/king-5.bmp mekurabe/king-6.bmp mekurabe/king-7.bmp mekurabe/king-8.bmp mekurabe/king-9.bmp
  mekurabe/king-10.bmp mekurabe/king-11.bmp mekurabe/king-12.bmp mekurabe/king-13.bmp mekurabe/king-14.bmp
  mekurabe/king-15.bmp mekurabe/king-16.bmp mekurabe/king-17.bmp mekurabe/king-18.bmp mekurabe/king-19.bmp
  mekurabe/eye1-0.bmp mekurabe/eye1-1.bmp mekurabe/eye2-0.bmp mekurabe/eye2-1.bmp mekurabe/logo.bmp
  aoboze/back.bmp aoboze/body-0.bmp aoboze/body-1.bmp
  aoboze/face-0.bmp aoboze/face-1.bmp aoboze/face-2.bmp aoboze/face-3.bmp
  aoboze/hat-0.bmp aoboze/hat-1.bmp aoboze/hat-2.bmp aoboze/hat-3.bmp
  aoboze/hat-4.bmp aoboze/hat-5.bmp aoboze/hat-6.bmp aoboze/hat-7.bmp aoboze/logo.bmp
  rokuroku/back.bmp rokuroku/neck-0.bmp rokuroku/neck-1.bmp
  rokuroku/head-0.bmp rokuroku/head-1.bmp rokuroku/head-2.bmp rokuroku/head-3.bmp rokuroku/head-4.bmp
  rokuroku/head-5.bmp rokuroku/head-6.bmp rokuroku/head-8.bmp rokuroku/head-10.bmp rokuroku/head-12.bmp
  rokuroku/head-13.bmp rokuroku/head-14.bmp rokuroku/head-15.bmp rokuroku/logo.bmp
  logo/logoa-0.bmp logo/logoa-1.bmp logo/logoa-2.bmp logo/logoa-3.bmp
  logo/logob-0.bmp logo/logob-1.bmp logo/logob-2.bmp logo/logob-3.bmp
  logo/url.bmp logo/brand.bmp logo/credit.bmp
)
set(YOKAI_ICON icon.ico)

# Writes a source file that carries every asset in the program's read-only data, with the table the
# program reads them from. The files are linked in as they are; nothing is read at run time.
function(yokai_embed_assets out_file assets_dir)
  list(LENGTH YOKAI_PICTURES count)
  if(NOT count EQUAL 70)
    message(FATAL_ERROR "expected 70 pictures, the list has ${count}")
  endif()
  set(asm "")
  set(table "")
  set(index 0)
  foreach(rel IN LISTS YOKAI_PICTURES YOKAI_ICON)
    set(path "${assets_dir}/${rel}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "missing picture ${path}: run 'make art'")
    endif()
    string(APPEND asm "    \".balign 16\\n yk_asset_${index}: .incbin \\\"${path}\\\"\\n yk_asset_${index}_end:\\n\"\n")
    string(APPEND table "    {yk_asset_${index}, yk_asset_${index}_end},\n")
    string(APPEND externs "extern const std::uint8_t yk_asset_${index}[], yk_asset_${index}_end[];\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE "${out_file}.tmp"
"// Generated from cmake/assets.cmake: the stored pictures and the icon, linked into the program.
#include <cstdint>
#include <span>

__asm__(\".pushsection .rodata\\n\"
${asm}    \".popsection\\n\");

extern \"C\" {
${externs}}

namespace {
struct Blob {
    const std::uint8_t* begin;
    const std::uint8_t* end;
};
const Blob kAssets[] = {
${table}};
}  // namespace

namespace plat {
std::span<const std::uint8_t> AssetBytes(int slot) {
    if (slot < 0 || slot >= 70) return {};
    return {kAssets[slot].begin, kAssets[slot].end};
}
std::span<const std::uint8_t> IconBytes() { return {kAssets[70].begin, kAssets[70].end}; }
}  // namespace plat
")
  file(COPY_FILE "${out_file}.tmp" "${out_file}" ONLY_IF_DIFFERENT)
  set(deps "")
  foreach(rel IN LISTS YOKAI_PICTURES YOKAI_ICON)
    list(APPEND deps "${assets_dir}/${rel}")
  endforeach()
  set_source_files_properties("${out_file}" PROPERTIES OBJECT_DEPENDS "${deps}")
endfunction()
