/*
 * Each constructor looks up the named parts under the root of one template copy and keeps plain
 * pointers to them. A widget owns no node, so it must not be used once its nodes are gone, and a
 * part renamed in a template must be renamed here too.
 */
#include "core/engine/content_widgets.h"

#include "core/ui/widget.h"

namespace tolmo {

TextContent::TextContent(Node& root) : title(&part(root, "title")), text(&part(root, "text")) {}

ImageContent::ImageContent(Node& root) : title(&part(root, "title")), btImage(&part(root, "btImage")) {}

AudioContent::AudioContent(Node& root) : title(&part(root, "title")), pathMusic(&part(root, "pathMusic")) {}

InstructionPictoContent::InstructionPictoContent(Node& root)
    : contentToPutPictogram(&part(root, "contentToPutPictogram")) {}

PictogramContent::PictogramContent(Node& root) : pictogramImage(&part(root, "pictogramImage")) {}

LabelInstructionTypeContent::LabelInstructionTypeContent(Node& root)
    : title(&part(root, "title")), text(&part(root, "text")), imageLabel(&part(root, "imageLabel")) {}

LabelEpiToolContent::LabelEpiToolContent(Node& root)
    : title(&part(root, "title")), text(&part(root, "text")), contentImage(&part(root, "contentImage")) {}

}  // namespace tolmo
