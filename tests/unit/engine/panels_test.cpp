// What each step panel shows: widgets, media, fixed texts in the three languages, help, pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/media/video_content.h"
#include "engine_harness.h"

namespace tolmo::test {
namespace {

// Walks a process to a chosen step in English, Portuguese or Spanish and reads back the panel
// shown: which templates were added and in what order, their texts, pictures and media files, and
// how they react to taps. All the tests but one use the "tour" fixture, with toPpe as a short way
// to its later pages; the begin and end test builds its own two-step process. Nodes are looked up
// after the move that mounts them, since Next adds a panel, and timed effects are reached by
// letting frames or seconds pass.
std::vector<std::string> templatesIn(Node* box) {
    std::vector<std::string> out;
    if (!box) return out;
    for (const auto& c : box->children()) out.push_back(c->templ);
    return out;
}

// Tour: from the begin panel to the first PPE item page.
void toPpe(ProcessRun& r) {
    r.next();
    r.next();
    // Next is held until the photo this step asks for is taken.
    r.tap(r.e().nodes().btEvidence);
    r.next();
    // This page needs an answer before the fourth Next, which brings the run to position 4,
    // counting the begin panel as 0.
    r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes"));
    r.next();
}

TEST(EnginePanels, NormalStepShowsItsContentsInPlaceWithTheirMedia) {
    ProcessRun r("tour");
    r.open();
    r.next();
    // A panel's name is its position followed by the step's id: one Next from begin gives position
    // 1 and step n1, so "1n1".
    Node* box = r.inPanel("1n1");
    // The whole list is compared, so a missing, extra or reordered widget fails here.
    EXPECT_EQ(templatesIn(box), (std::vector<std::string>{"textContent", "imageContent", "videoContent",
                                                          "audioContent"}));  // no "Misplaced"
    Node* text = r.widgetInPanel("textContent");
    EXPECT_EQ(text->find("title")->text, "Housing");
    EXPECT_EQ(text->find("text")->text, "Look for cracks and rust on the housing.");
    Node* bt = r.widgetInPanel("imageContent")->find("btImage");
    ASSERT_TRUE(bt->picture.has_value());
    EXPECT_EQ(bt->picture->width, 64);
    EXPECT_EQ(bt->picture->height, 48);
    // Compares the bytes behind the pointers: the picture must hold the stored file's content, not
    // merely have its size.
    EXPECT_EQ(*bt->picture->bytes, *r.files.get("/process/41-c2.jpg"));
    Node* video = r.widgetInPanel("videoContent");
    ASSERT_EQ(r.e().widgets().all<VideoContent>().size(), 1u);
    // Compared by address, so the one registered video object must be the one that drives the node
    // in this panel.
    EXPECT_EQ(&r.e().widgets().all<VideoContent>()[0]->root, video);
    EXPECT_EQ(r.video.last()->source, "/fake-data/process/41-c3.mp4");
    EXPECT_EQ(video->find("type")->text, "none");
    EXPECT_EQ(r.widgetInPanel("audioContent")->find("pathMusic")->text, "/fake-data/process/41-c4.wav");  // url ".WAV"
    for (const auto& w : box->children()) EXPECT_EQ(w->scale, 1);
    // The step has help: the menu highlight shows.
    EXPECT_TRUE(r.e().runState().helpMenu);
    EXPECT_TRUE(r.e().nodes().menuFocus->active);
    EXPECT_FALSE(r.e().nodes().evidence->active);
}

TEST(EnginePanels, InstructionPictogramsAndLabelsInPortuguese) {
    ProcessRun r("tour", "pt-BR");
    r.open();
    r.next();
    r.next();
    Node* box = r.inPanel("2i1");
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->children().empty());
    EXPECT_EQ(box->children()[0]->templ, "labelInstructionPictoContent");
    auto pictograms = r.widgetsInPanel("pictogramContent");
    ASSERT_EQ(pictograms.size(), 2u);
    EXPECT_EQ(pictograms[0]->parent()->name, "contentToPutPictogram");
    EXPECT_EQ(pictograms[0]->find("pictogramImage")->picture->width, 64);
    EXPECT_EQ(pictograms[1]->find("pictogramImage")->picture->width, 32);  // a PNG under its ".jpg" name

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"O QUE FAZER?", "instructionLabelWhat"}, {"COMO FAZER?", "instructionLabelHow"},
        {"POR QUE?", "instructionLabelWhy"},      {"PONTO DE QUALIDADE", "instructionLabelQuality"},
        {"RISCO", "instructionLabelRisk"},        {"TEMPO", "instructionLabelTime"},
        {"NOTAS", "instructionLabelNotes"},       {"", ""},  // another kind: the template's title and icon
    };
    auto labels = r.widgetsInPanel("labelInstructionTypeContent");
    // Stops here on a different count, since the loop below indexes `expected` by the label's
    // position.
    ASSERT_EQ(labels.size(), expected.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->find("title")->text, expected[i].first);
        EXPECT_EQ(labels[i]->find("imageLabel")->media, expected[i].second);
    }
    EXPECT_EQ(labels[7]->find("text")->text, "An item of another kind.");

    // Evidence "photo": the panel asks, Next waits, the button asks for a photo.
    EXPECT_TRUE(r.e().nodes().evidence->active);
    EXPECT_EQ(r.e().nodes().titleEvidence_t->text, "AÇÃO NECESSÁRIA");
    EXPECT_EQ(r.e().nodes().textEvidence_t->text, "Tire uma foto para prosseguir");
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    // Exactly one handler: a second one would ask for two captures on a single tap.
    EXPECT_EQ(r.e().nodes().btEvidence->runtimeClickCount(), 1u);
    // A failed capture is still recorded as a request but brings no evidence, so Next stays held.
    r.capture.succeed = false;
    r.tap(r.e().nodes().btEvidence);
    EXPECT_EQ(r.capture.requests, (std::vector<std::string>{"photo"}));
    EXPECT_EQ(r.e().runState().typeEvidence, "photo");
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
}

TEST(EnginePanels, PpeAndToolItemPagesInSpanish) {
    ProcessRun r("tour", "es-419");
    r.open();
    toPpe(r);
    Node* label = r.widgetInPanel("labelEpiToolContent");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->find("title")->text, "Verificación de EPI");
    // The item's name is put into the translated sentence as the process data gives it, and the
    // bold and colour tags are part of the node's text.
    EXPECT_EQ(label->find("text")->text, "¿Confirmar el uso de EPP <b><#ac1e1e>Helmet?</color></b>");
    EXPECT_EQ(label->find("contentImage")->picture->height, 48);
    Node* buttons = r.widgetInPanel("buttonDecisionContent");
    EXPECT_EQ(buttons->find("btYes_t")->text, "SÍ");
    EXPECT_EQ(buttons->find("btNo_t")->text, "NO");
    EXPECT_EQ(r.e().nodes().titleWarning_t->text, "ACCIÓN NECESARIA");
    EXPECT_EQ(r.e().nodes().textWarning_t->text, "Elija continuar");
    EXPECT_EQ(r.widgetInPanel("labelCompliance"), nullptr);
    // Confirms the three PPE pages at positions 4 to 6; the page after them asks about a tool.
    for (int i = 0; i < 3; ++i) {
        r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes"));
        r.next();
    }
    // Looked up again, because the earlier pointer is the label of the first PPE page.
    label = r.widgetInPanel("labelEpiToolContent");
    EXPECT_EQ(label->find("title")->text, "Comprobación de herramientas");
    EXPECT_EQ(label->find("text")->text, "¿Confirma el uso de la herramienta <b><#ac1e1e>Torque wrench?</color></b>");
    EXPECT_EQ(r.e().nodes().textEvidence_t->text, "Haz un video para continuar");
}

TEST(EnginePanels, ChoiceStepQuestionWidgetsAlternativesAndTheAudioPreference) {
    ProcessRun r("tour");
    r.open();
    toPpe(r);
    // From position 4, five more answered pages lead to position 9, hence the panel name "9c1"
    // below. A page may also ask for evidence, which holds Next until it is captured.
    for (int i = 0; i < 5; ++i) {
        r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes"));
        if (r.e().nodes().evidence->active) r.tap(r.e().nodes().btEvidence);
        r.next();
    }
    ASSERT_EQ(r.e().runState().actualStepId, "c1");
    Node* box = r.inPanel("9c1");
    EXPECT_EQ(templatesIn(box),
              (std::vector<std::string>{"textContent", "imageContent", "videoContent", "audioContent",
                                        "alternativeContent", "alternativeContent", "alternativeContent"}));
    Node* audio = r.widgetInPanel("audioContent");
    EXPECT_EQ(audio->find("title")->text, "Listen");
    // On this step the widget's own path stays empty and the file's path is found in the AudioLink
    // preference instead.
    EXPECT_EQ(audio->find("pathMusic")->text, "");
    EXPECT_EQ(r.preferences.getString("AudioLink", ""), "/fake-data/process/41-q4.mp3");
    auto alternatives = r.widgetsInPanel("alternativeContent");
    EXPECT_EQ(alternatives[0]->find("text")->text, "Below 2 bar");
    EXPECT_FALSE(alternatives[0]->find("information")->active);
    EXPECT_TRUE(alternatives[1]->find("information")->active);
    EXPECT_EQ(alternatives[1]->find("information")->text, "Normal range");
    EXPECT_FALSE(alternatives[2]->find("information")->active);  // "null"
    Node* button = alternatives[0]->find("btAlternative");
    EXPECT_EQ(button->width, 1300);
    EXPECT_EQ(button->scale, 0.96);
    EXPECT_EQ(button->media, "btBack");

    r.tap(button);
    // Choosing shows in two ways: the alternative's value becomes 1 and the button's pictures
    // switch to their "_o" names.
    EXPECT_EQ(alternatives[0]->value, 1);
    EXPECT_EQ(button->media, "btBack_o");
    EXPECT_EQ(button->find("supLeft")->media, "btSupLeft_o");
    EXPECT_EQ(r.e().runState().selectableAlternatives, (std::vector<std::string>{"c1-5"}));
    r.next();
    // On the next choice step the left one's alternative deselects itself, without touching the new ones.
    r.tap(r.widgetInPanel("alternativeContent", 1)->find("btAlternative"));
    // The pointer still leads to the widget on the panel left behind. The tap on c2 sets its value
    // back to 0 and puts "c2-3" in the place of "c1-5".
    EXPECT_EQ(alternatives[0]->value, 0);
    EXPECT_EQ(r.e().runState().selectableAlternatives, (std::vector<std::string>{"c2-3"}));
    // Choices made on two steps leave a single entry here.
    EXPECT_EQ(r.e().answers().alternativeChoice, (std::vector<std::string>{"202"}));
}

TEST(EnginePanels, BeginAndEndPanelsWithTheRunTime) {
    using nlohmann::json;
    // In nlohmann::json initialiser lists, name and value pairs in braces become an object, and
    // one more pair of braces around it makes an array holding that object. Dropping a pair in
    // these two texts would turn a one-element list into an object.
    const std::string steps =
        json{{"total_records", 2},
             {"steps", {{{"id", "b"}, {"steps_type", "begin"}}, {{"id", "z"}, {"steps_type", "end"}}}}}
            .dump();
    const std::string diagram =
        json{{"diagram", {{"steps", {{{"id", "b"}, {"type", "begin"}, {"targets", {{{"id", "z"}}}}}}}}}}.dump();
    struct Case {
        double seconds;
        const char* shown;
    };
    // 3723 s is 1 h, 2 min and 3 s. 25 h is shown as 01:00:00 because the hours start again after
    // 24, while totalTimeProcess below keeps at least the full 90000 s.
    for (const Case& c : {Case{3723, "01:02:03"}, Case{25 * 3600, "01:00:00"}}) {
        ProcessRun r(steps, diagram, "pt-BR", 0);
        r.app.ensureConfig().processName = "Bomba";
        r.app.ensureConfig().processAssetsName = "P-101";
        r.app.ensureConfig().processRevisionsUpdatedAt = "2023-05-17T10:20:30Z";
        r.open();
        Node* begin = r.e().panelList().front();
        EXPECT_EQ(begin->templ, "panelBegin");
        EXPECT_EQ(begin->find("titleProcessName")->text, "Processo:");
        EXPECT_EQ(begin->find("processNameReturn")->text, "Bomba");
        EXPECT_EQ(begin->find("titleEquipName")->text, "Equipamento:");
        EXPECT_EQ(begin->find("equipNameReturn")->text, "P-101");
        EXPECT_EQ(begin->find("titleUpdateDate")->text, "Última alteração:");
        // The date part of the ISO timestamp is shown day first and its time is dropped.
        EXPECT_EQ(begin->find("updateDateReturn")->text, "17/05/2023");
        r.clock.clock.advance(Seconds{c.seconds});
        r.next();
        Node* end = r.e().panelList().back();
        EXPECT_EQ(end->templ, "panelEnd");
        EXPECT_EQ(end->find("titleTime")->text, "Tempo de execução:");
        EXPECT_EQ(end->find("timeReturn")->text, c.shown);
        EXPECT_GE(r.e().runState().totalTimeProcess.count(), c.seconds);
        EXPECT_EQ(r.e().nodes().startProcess->text, "Processo finalizado:");
        EXPECT_EQ(r.e().nodes().titleStepName->text, "Bomba");
        EXPECT_EQ(r.e().runState().stepsIds, (std::vector<std::string>{"b", "z"}));
        // The steps have ids but no names in the JSON, so ids are collected and names are not.
        EXPECT_TRUE(r.e().runState().stepsName.empty());
        EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start", "begin", "end", "finish"}));
        EXPECT_FALSE(r.e().nodes().menuFocus->active);
    }
}

TEST(EnginePanels, HelpPanelTwiceShowsItsItemsOnceAndAddsTwoEntries) {
    ProcessRun r("tour");
    r.open();
    r.next();
    // Set directly instead of through btMenu, so that only the help entry's own effects are seen.
    r.node("panelMenu").active = true;  // the menu is open
    const auto openHelp = [&] {
        r.e().nodes().backMenu->active = true;  // the menu list, as the menu shows it when opened
        r.tap(r.screen->find("btHelp"));
        EXPECT_EQ(r.e().nodes().panels->animator.clip(), "outro");
        // Passes the 0.2 s wait between the closing and the opening clip of the panels.
        r.seconds(0.25);
    };
    openHelp();
    EXPECT_TRUE(r.e().nodes().backHelp->active);
    EXPECT_FALSE(r.e().nodes().backMenu->active);
    EXPECT_EQ(r.e().nodes().panels->animator.clip(), "intro");
    EXPECT_EQ(templatesIn(r.e().nodes().scrollHelp),
              (std::vector<std::string>{"textContent", "imageContent", "videoContent", "audioContent"}));
    Node* video = r.e().nodes().scrollHelp->children()[2].get();
    EXPECT_EQ(video->find("type")->text, "help");
    // The step's own video was mounted earlier, so the help's video is the last in the list.
    VideoContent* helpVideo = r.e().widgets().all<VideoContent>().back();
    ASSERT_EQ(&helpVideo->root, video);
    EXPECT_EQ(r.video.last()->source, "/fake-data/process/41-h3.mp4");
    EXPECT_TRUE(r.video.last()->playing);
    EXPECT_EQ(r.e().nodes().scrollHelp->children()[3]->find("pathMusic")->text, "/fake-data/process/41-h4.mp3");
    // The tag is how the help's items are found again for removal; left in place, they would make
    // eight after the second opening instead of four.
    for (const auto& w : r.e().nodes().scrollHelp->children()) EXPECT_TRUE(w->hasTag("delete"));
    r.seconds(0.5);
    EXPECT_FALSE(r.video.last()->playing);  // the help video waits paused
    EXPECT_TRUE(helpVideo->videoManager.btPlay->active);

    openHelp();
    EXPECT_EQ(r.e().nodes().scrollHelp->children().size(), 4u);
    // The items appear once, yet each opening counts.
    EXPECT_EQ(r.e().answers().help, 2);
}

TEST(EnginePanels, NextPausesAPlayingVideoUntilItsPlayIsPressed) {
    ProcessRun r("tour");
    r.open();
    r.next();
    VideoManager& m = r.e().widgets().all<VideoContent>().at(0)->videoManager;
    // Kept from here on, because last() follows the most recently made player.
    FakeVideoPlayer* p = r.video.last();
    p->fireFrame(65);
    p->fireFrame(65);
    r.frame();
    EXPECT_TRUE(m.isStarted);
    EXPECT_FALSE(p->playing) << "mounted by Next, it waits for Play";
    m.videoArea->input("press");  // the touch that shows the controls
    r.frame();
    // click() reports whether the button took the press; if it did not, the checks on playing
    // below would say nothing.
    ASSERT_TRUE(m.btPlay->click());
    r.frame();
    EXPECT_FALSE(r.e().runState().changeScroll);
    EXPECT_TRUE(p->playing);

    r.next();
    ASSERT_EQ(r.e().runState().actualStepId, "i1");
    EXPECT_FALSE(p->playing) << "the step change pauses the earlier panel's video";
    // A second later the video is still paused, with its Play button showing: it does not resume
    // by itself.
    r.seconds(1);
    EXPECT_FALSE(p->playing);
    EXPECT_TRUE(m.btPlay->active);
}

TEST(EnginePanels, FullScreenPictureFitsTheScreenAndCloses) {
    ProcessRun r("tour");
    r.open();
    r.next();
    r.tap(r.widgetInPanel("imageContent")->find("btImage"));
    EXPECT_TRUE(r.e().nodes().panelFullImage->active);
    ASSERT_TRUE(r.e().nodes().imageFull->picture.has_value());
    // The 64 x 48 picture is enlarged 22.5 times on both sides, to 1440 x 1080, so its 4:3 shape
    // is kept.
    EXPECT_DOUBLE_EQ(r.e().nodes().imageFull->width, 1440);
    EXPECT_DOUBLE_EQ(r.e().nodes().imageFull->height, 1080);
    r.tap(r.screen->find("btCloseImageFull"));
    EXPECT_TRUE(r.e().nodes().panelFullImage->active);  // while the closing animation plays
    r.seconds(0.4);
    EXPECT_FALSE(r.e().nodes().panelFullImage->active);
    EXPECT_EQ(r.e().nodes().imageFull->scale, 1);
}

TEST(EnginePanels, PageMarksFollowThePanels) {
    ProcessRun r("tour");
    r.open();
    Node* row = r.e().nodes().pagination;
    const double w = r.e().runState().toggleWidth;
    // 40 x 1440 / 2048 is 28.125. The row is shifted by half that width for each mark it holds:
    // -14.0625 with one mark and -28.125 with two.
    EXPECT_DOUBLE_EQ(w, 40.0 * 1440 / 2048);
    ASSERT_EQ(row->children().size(), 1u);
    EXPECT_TRUE(row->children()[0]->hasTag("toggleGroup"));
    EXPECT_DOUBLE_EQ(row->value, -w / 2);
    r.next();
    EXPECT_EQ(row->children().size(), 2u);
    EXPECT_DOUBLE_EQ(row->value, -w);
    EXPECT_DOUBLE_EQ(row->children()[1]->value, -w / 2 + 2 * w);
    r.backAndSettle();
    EXPECT_EQ(row->children().size(), 1u);
    EXPECT_DOUBLE_EQ(row->value, -w / 2);
    // The debugging operations: a mark only, and a removal by index.
    r.e().nodes().addInputField->text = "0";
    r.e().AddAtIndex();
    r.e().nodes().addInputField->text = "x";
    // "0" adds one mark and "x", which is not a number, adds none, so the row grows from one to
    // two while the panel list stays at one.
    r.e().AddAtIndex();
    r.frame();
    EXPECT_EQ(row->children().size(), 2u);
    EXPECT_EQ(r.e().panelList().size(), 1u);
    // Index 7 is past the end and removes nothing; RemoveFromFront then takes the only panel and
    // one of the two marks.
    r.e().nodes().removeInputField->text = "7";
    r.e().RemoveAtIndex();
    r.e().RemoveFromFront();
    r.frame();
    EXPECT_TRUE(r.e().panelList().empty());
    EXPECT_EQ(row->children().size(), 1u);
    r.e().RemoveFromBack();  // an empty view: nothing
    r.frame();
    EXPECT_EQ(row->children().size(), 1u);
}

}  // namespace
}  // namespace tolmo::test
