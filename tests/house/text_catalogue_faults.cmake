# The text catalogue generator turns the real catalogues into C++ exactly, and refuses each planted
# fault with a message that names it, so no text can reach the screen empty or missing.
#   cmake -DSOURCE=<repository> -DWORK=<scratch folder> -P text_catalogue_faults.cmake

set(generator ${SOURCE}/src/core/texts/make_catalogue.cmake)
set(catalogues ${SOURCE}/src/core/texts/po)
set(failures "")

# Copies the catalogues into WORK/<name>, where a case edits them.
function(fresh name)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(COPY ${catalogues}/ DESTINATION ${WORK}/${name}/po)
endfunction()

function(replace name language find replacement)
  set(file ${WORK}/${name}/po/${language}.po)
  file(READ ${file} content)
  string(FIND "${content}" "${find}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: ${language}.po has no \"${find}\" to plant the fault in")
  endif()
  string(REPLACE "${find}" "${replacement}" content "${content}")
  file(WRITE ${file} "${content}")
endfunction()

function(generate name rc_out err_out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPO_DIR=${WORK}/${name}/po -DLANGUAGES=pt-BR,es-419,en -DOUTPUT=${WORK}/${name}/out.cpp
            -P ${generator}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${rc_out} ${rc} PARENT_SCOPE)
  set(${err_out} "${out}${err}" PARENT_SCOPE)
endfunction()

# The case must fail, saying `expect`.
function(refused name expect)
  generate(${name} rc said)
  string(REGEX REPLACE "[ \t\n]+" " " said "${said}")  # as CMake wraps its messages
  string(FIND "${said}" "${expect}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    set(failures "${failures}\n${name}: expected a refusal saying \"${expect}\", got (${rc}): ${said}" PARENT_SCOPE)
  endif()
endfunction()

set(entry "msgid \"catalog_texts::kActive\"\nmsgstr \"Activo\"\n")

fresh(missing_entry)
replace(missing_entry es-419 "${entry}" "")
refused(missing_entry "es-419.po:1: no entry for catalog_texts::kActive")

fresh(empty_text)
replace(empty_text es-419 "msgstr \"Activo\"" "msgstr \"\"")
refused(empty_text "catalog_texts::kActive has no text")

fresh(fuzzy)
replace(fuzzy es-419 "${entry}" "#, fuzzy\n${entry}")
refused(fuzzy "catalog_texts::kActive is marked fuzzy")

fresh(twice)
replace(twice es-419 "${entry}" "${entry}\n${entry}")
refused(twice "catalog_texts::kActive is given twice")

fresh(only_in_one)
replace(only_in_one es-419 "${entry}" "${entry}\nmsgid \"catalog_texts::kOnlyHere\"\nmsgstr \"Here\"\n")
refused(only_in_one "es-419.po:1: catalog_texts::kOnlyHere is in no other catalogue")

fresh(wrong_language)
replace(wrong_language es-419 "Language: es-419" "Language: es")
refused(wrong_language "the header's Language: is not es-419")

fresh(unlisted_language)
file(COPY_FILE ${catalogues}/en.po ${WORK}/unlisted_language/po/fr.po)
refused(unlisted_language "language fr is not listed")

fresh(listed_without_file)
file(REMOVE ${WORK}/listed_without_file/po/en.po)
refused(listed_without_file "no catalogue for the listed language en")

fresh(unknown_escape)
replace(unknown_escape en "msgstr \"Active\"" [[msgstr "Act\x69ve"]])
refused(unknown_escape "may follow a backslash")

fresh(bare_quote)
replace(bare_quote en "msgstr \"Active\"" [[msgstr "Act"ive"]])
refused(bare_quote "a quote needs one")

fresh(context)
replace(context pt-BR "msgid \"catalog_texts::kActive\"" "msgctxt \"home\"\nmsgid \"catalog_texts::kActive\"")
refused(context "msgctxt and plural forms are not used here")

fresh(not_a_name)
replace(not_a_name pt-BR "msgid \"catalog_texts::kActive\"" "msgid \"catalog_texts::Active\"")
refused(not_a_name "catalog_texts::Active does not name a text")

fresh(stray_line)
replace(stray_line pt-BR "msgstr \"Ativo\"" "msgstr \"Ativo\"\nAtivo")
refused(stray_line "not a line of a .po file: Ativo")

# As they are, the catalogues compile; a text keeps CMake's list characters, the escapes and its
# continuation lines byte for byte.
fresh(as_they_are)
replace(as_they_are pt-BR [[msgstr "Ativo"]] [[msgstr ""
"a;b[c]\\d\"e\n"
"f\tg;"]])
generate(as_they_are rc said)
if(NOT rc EQUAL 0)
  set(failures "${failures}\nas_they_are: refused: ${said}")
else()
  file(READ ${WORK}/as_they_are/out.cpp generated)
  foreach(expected
          [[catalog_texts::kActive{"a;b[c]\\d\"e\nf\tg;", "Activo", "Active"};]]
          [[catalog_texts::kProcessSearch{]]
          [[    {"titleHome", {"TOLMO assistance", "TOLMO construction", "TOLMO construction"}},]])
    string(FIND "${generated}" "${expected}" at)
    if(at EQUAL -1)
      set(failures "${failures}\nas_they_are: the generated source lacks ${expected}")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "text catalogue generator:${failures}")
endif()
message(STATUS "the text catalogue generator refuses every planted fault")
