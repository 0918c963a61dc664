// The help panel of the current step and the full-screen picture.
#include "core/engine/dynamic_content.h"
#include "core/engine/step_graph.h"
#include "core/ui/image_fit.h"
#include "core/ui/screen.h"

namespace tolmo {

// Only starts the outro and the routine; CallPanel exchanges the contents 0.2 seconds later and
// plays the intro.
void DynamicContent::btHelp() {
    run_.menuActivate = false;
    screen_.play(*nodes_.panels, "outro");
    screen_.start(CallPanel("help"));
}

Routine DynamicContent::CallPanel(std::string type) {
    co_await wait(Seconds{0.2});
    if (type != "help") {
        screen_.play(*nodes_.panels, "intro");
        co_return;
    }
    nodes_.backMenu->active = false;
    nodes_.backHelp->active = true;
    nodes_.backNotes->active = false;
    nodes_.backExit->active = false;
    // The items placed below carry this same tag, so each opening clears the previous step's help
    // instead of adding to it.
    for (Node* old : screen_.findByTag("delete")) screen_.destroy(*old);

    const records::Steps* step = stepById(run_.actualStepId);
    if (step) {
        // An opening is logged even when the step has no help items, but not when the step id is
        // unknown.
        addHelpEntry();
        for (std::size_t i = 0; i < step->helps.size(); ++i) {
            const records::Helps& item = step->helps[i];
            // Positions count from 1 and must match the place in the list: positions 1, 3, 3 show
            // the first and third items and skip the second. Testing below 1 first keeps a
            // negative value out of the unsigned cast.
            if (item.position < 1 || static_cast<std::size_t>(item.position) != i + 1) continue;
            if (item.type == "T") placeTextContent(*nodes_.scrollHelp, item.title, item.content_long, "delete");
            if (item.type == "I") placeImageContent(*nodes_.scrollHelp, item.title, item.id, "delete");
            if (item.type == "V") placeVideoContent(*nodes_.scrollHelp, item.title, item.id, true, "delete");
            if (item.type == "A")
                placeAudioContent(*nodes_.scrollHelp, item.title, audioPath(item.id, item.url), "delete");
        }
    }
    screen_.play(*nodes_.panels, "intro");
}

void DynamicContent::btImageFull(std::shared_ptr<const std::string> fileData) {
    if (!fileData) return;
    // The picture must be set before sizing, which reads its dimensions; if decoding gives none,
    // the panel still opens with a zero-sized image.
    nodes_.imageFull->picture = decodePicture(std::move(fileData));
    SizeToParent(*nodes_.imageFull, 0);
    nodes_.panelFullImage->active = true;
    screen_.play(*nodes_.panelFullImage, "intro");
}

void DynamicContent::btCloseImageFull() {
    screen_.play(*nodes_.panelFullImage, "outro");
}

// Hides the panel as a separate step because btCloseImageFull only starts the outro, which needs
// the panel still active.
void DynamicContent::AfterCloseImageFull() {
    nodes_.imageFull->scale = rememberedScale_;
    nodes_.panelFullImage->active = false;
}

std::pair<double, double> DynamicContent::SizeToParent(Node& image, double margin) {
    if (!image.picture || image.picture->width <= 0 || image.picture->height <= 0) {
        image.width = 0;
        image.height = 0;
        return {0, 0};
    }
    const Node* parent = image.parent();
    // Without a usable parent size there is nothing to fit to, so the image keeps its present
    // size.
    if (!parent || parent->width <= 0 || parent->height <= 0) return {image.width, image.height};
    const FitSize s = fitInside(image.picture->width, image.picture->height, parent->width, parent->height, 0, margin);
    image.width = s.width;
    image.height = s.height;
    return {s.width, s.height};
}

}  // namespace tolmo
