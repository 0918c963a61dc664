# The texts' catalogues (po/*.po), compiled at build time into one generated source.

# The languages of the texts, in the order of Texts3's members (core/runtime/language.h).
set(TOLMO_TEXT_LANGUAGES pt-BR es-419 en)

# tolmo_text_catalogue(<variable>): sets <variable> to the generated source, which the library of
# the texts compiles (from the same CMakeLists.txt as this call).
function(tolmo_text_catalogue out_var)
  set(dir ${CMAKE_SOURCE_DIR}/src/core/texts)
  # Globbed so that a new file reaches the generator, which refuses a language not listed above.
  file(GLOB catalogues CONFIGURE_DEPENDS ${dir}/po/*.po)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/texts_catalogue.cpp)
  string(REPLACE ";" "," languages "${TOLMO_TEXT_LANGUAGES}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DPO_DIR=${dir}/po -DLANGUAGES=${languages} -DOUTPUT=${out}
            -P ${dir}/make_catalogue.cmake
    DEPENDS ${catalogues} ${dir}/make_catalogue.cmake
    COMMENT "Compiling the text catalogues"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
