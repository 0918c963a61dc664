#pragma once
// The content widgets of a step panel and of the help panel, bound to copies of their templates.
// They carry no behaviour of their own: the engine fills them when it builds a panel.
#include <string>

#include "core/ui/node.h"

namespace tolmo {

// Template "textContent": a title and a long text.
struct TextContent {
    explicit TextContent(Node& root);
    Node* title;
    Node* text;
};

// Template "imageContent": a title and a button whose picture is the item's image.
struct ImageContent {
    explicit ImageContent(Node& root);
    Node* title;
    Node* btImage;
};

// Template "audioContent": a title and the file the audio player plays (pathMusic's text).
struct AudioContent {
    explicit AudioContent(Node& root);
    Node* title;
    Node* pathMusic;
};

// Template "labelInstructionPictoContent": the row that receives the pictograms.
struct InstructionPictoContent {
    explicit InstructionPictoContent(Node& root);
    Node* contentToPutPictogram;
};

// Template "pictogramContent": one pictogram image.
struct PictogramContent {
    explicit PictogramContent(Node& root);
    Node* pictogramImage;
};

// Template "labelInstructionTypeContent": a title, a text and an icon (imageLabel's media names
// the icon sprite, e.g. "instructionLabelWhat").
struct LabelInstructionTypeContent {
    explicit LabelInstructionTypeContent(Node& root);
    Node* title;
    Node* text;
    Node* imageLabel;
};

// Template "labelEpiToolContent": the PPE or tool item being confirmed.
struct LabelEpiToolContent {
    explicit LabelEpiToolContent(Node& root);
    Node* title;
    Node* text;
    Node* contentImage;
};

}  // namespace tolmo
