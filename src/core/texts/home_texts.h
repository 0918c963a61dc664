#pragma once
// Texts of the home screen: every label, by the name of the screen element that shows it, and the
// texts of the delete confirmation. The texts of every language are in po/, compiled in by
// make_catalogue.cmake.
#include <span>

#include "core/runtime/language.h"

namespace tolmo::home_texts {

// One row of either table. The outer braces take the key and the inner ones the languages in the
// order Portuguese, Spanish, English: {"btSearchCode", {"PESQUISAR", "BUSCAR", "SEARCH"}} shows
// "BUSCAR" on btSearchCode in Spanish. Nothing marks which string is in which language, so the
// position is the only guide when a row is added or edited. intro_texts.h orders its languages
// differently, so rows cannot be carried over as they are.
struct Label {
    // Has to equal the element's name letter for letter, so a rename must be made on both sides.
    // Spellings are not regular and should not be derived from a neighbour: titleInstructionAlerts
    // goes with textInstructionAlert, without the "s". Compare by content, for example through
    // std::string_view, since == between two const char* compares addresses. No key occurs twice,
    // neither within a table nor across the two, and a new row should keep it so, or the text
    // shown would depend on how the tables are searched.
    const char* key;  // name of the element that shows the text
    // Held by value, so a row can be filled from inner braces or from a named constant such as
    // kNoResults. Either way the row has its own copy, made at compile time.
    Texts3 text;
};

extern const Texts3 kEmptySearch;
extern const Texts3 kMaintenanceOnly;
extern const Texts3 kInspectionOnly;
extern const Texts3 kNoResults;

extern const std::span<const Label> kLabels;

// Texts of our own screen elements, beside the labels above.
extern const std::span<const Label> kOwnLabels;

// Delete confirmation. The text is `before`, the process name, then `after`.
extern const Texts3 kDeleteTitle;
extern const Texts3 kDeleteBefore;
extern const Texts3 kDeleteAfter;
extern const Texts3 kDeleteYes;
extern const Texts3 kDeleteNo;

}  // namespace tolmo::home_texts
