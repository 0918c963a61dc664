#pragma once
// The templates of the process screen: the step panels, the page mark and every widget. Each copy
// is a small node tree whose root is named after its widget and whose parts carry the widget's
// field names; the shell picks the drawing by the copy's template name (Node::templ).
namespace tolmo {

class Screen;

// Width of a page mark, in canvas units.
inline constexpr double kPageMarkWidth = 40;

void addProcessTemplates(Screen& screen);

}  // namespace tolmo
