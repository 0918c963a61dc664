/*
 * Registers a builder function with the screen for each template name. A builder makes a new node
 * tree and hands over its ownership through unique_ptr. Plain trees come from widget and
 * yesNoWidget, those with deeper nesting or starting states are built in place, and the video and
 * audio ones come from their own functions. Part names and their nesting are a contract with the
 * widget constructors, which look parts up by the same names.
 */
#include "core/engine/process_templates.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "core/media/audio_template.h"
#include "core/media/video_template.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

using PartNames = std::initializer_list<const char*>;

// The parts become direct children of the root, in the order given. The list must be used up
// before the call returns, since its array lives no longer than the caller's expression.
std::unique_ptr<Node> widget(const char* name, PartNames parts) {
    auto root = std::make_unique<Node>(name);
    for (const char* p : parts) root->add(p);
    return root;
}

// A yes and a no button with their labels.
std::unique_ptr<Node> yesNoWidget(const char* name, PartNames before) {
    // The parts in before go ahead of the buttons, as title does in "labelCompliance". Labels sit
    // inside their buttons because YesNoButtons searches for btYes_t in btYes and btNo_t in btNo.
    auto w = widget(name, before);
    w->add("btYes").add("btYes_t");
    w->add("btNo").add("btNo_t");
    return w;
}

}  // namespace

void addProcessTemplates(Screen& s) {
    s.addTemplate("panelBegin", [] {
        return widget("PanelBegin", {"titleProcessName", "processNameReturn", "titleEquipName", "equipNameReturn",
                                     "titleUpdateDate", "updateDateReturn"});
    });
    s.addTemplate("panelGeral", [] { return widget("PanelGeral", {"ContentGeral"}); });
    s.addTemplate("panelEnd", [] {
        return widget("PanelEnd", {"titleProcessName", "processNameReturn", "titleEquipName", "equipNameReturn",
                                   "titleTime", "timeReturn"});
    });
    s.addTemplate("pageMark", [] {
        auto mark = std::make_unique<Node>("pageMark");
        mark->width = kPageMarkWidth;
        mark->height = kPageMarkWidth;
        mark->addTag("toggleGroup");
        return mark;
    });

    s.addTemplate("evidenceShot", [] { return std::make_unique<Node>("evidenceShot"); });

    s.addTemplate("textContent", [] { return widget("TextContent", {"title", "text"}); });
    s.addTemplate("imageContent", [] { return widget("ImageContent", {"title", "btImage"}); });
    s.addTemplate("videoContent", [] { return videoContentTemplate(); });
    s.addTemplate("videoFullScreen", [] { return videoFullScreenTemplate(); });
    s.addTemplate("audioContent", [] { return audioContentTemplate(); });
    s.addTemplate("labelInstructionPictoContent",
                  [] { return widget("InstructionPictoContent", {"contentToPutPictogram"}); });
    s.addTemplate("pictogramContent", [] { return widget("PictogramContent", {"pictogramImage"}); });
    s.addTemplate("labelInstructionTypeContent", [] {
        return widget("LabelInstructionTypeContent", {"imageLabel", "title", "text"});
    });
    s.addTemplate("labelEpiToolContent", [] {
        return widget("LabelEpiToolContent", {"contentImage", "title", "text"});
    });

    s.addTemplate("buttonDecisionContent", [] { return yesNoWidget("ButtonDecisionContent", {}); });
    s.addTemplate("labelDecisionContent", [] {
        auto w = std::make_unique<Node>("LabelDecisionContent");
        Node& keypad = w->add("keypad");
        // dataInput belongs inside keypad, and error_t inside error: LabelDecisionContent looks
        // for them there, not in the root.
        keypad.add("dataInput");
        keypad.text = "standard";
        Node& error = w->add("error");
        // Hidden at first, because LabelDecisionContent::Update takes an active error as a mark on
        // the present entry.
        error.active = false;
        error.add("error_t");
        w->add("btValidate").add("btValidate_t");
        return w;
    });
    s.addTemplate("alternativeContent", [] {
        auto w = std::make_unique<Node>("AlternativeContent");
        Node& bt = w->add("btAlternative");
        // AlternativeContent looks for the four corners in btAlternative, so they must not be
        // added to the root.
        for (const char* corner : {"supLeft", "supRight", "infLeft", "infRight"}) bt.add(corner);
        w->add("text");
        w->add("information").active = false;
        return w;
    });
    s.addTemplate("labelCompliance", [] { return yesNoWidget("LabelCompliance", {"title"}); });
}

}  // namespace tolmo
