// The process screen's menu: texts by language, the entries each panel offers, the sub-panels and
// their waits, more evidence, notes typed or dictated, and leaving the process.
#include <gtest/gtest.h>

#include <functional>

#include "core/process_menu/process_actions.h"
#include "core/screens/home_screen.h"
#include "engine_harness.h"
#include "fakes/fake_speech_recognizer.h"

namespace tolmo::test {
namespace {

// A run of a fixture revision with a recogniser the test speaks through (or none).
struct MenuRun {
    // `before` runs when the ports and the config are set but the screen is not yet open, so a
    // test can change what the recogniser will answer to the screen's first questions. Without a
    // recogniser the port is left as the run made it, and `speech` serves only to show that it was
    // not used.
    explicit MenuRun(const std::string& fixture, const std::string& language = "en", bool recogniser = true,
                     const std::function<void(MenuRun&)>& before = nullptr)
        : r(fixture, language), speech(r.clock.scheduler) {
        if (recogniser) r.ports.speech = &speech;
        r.app.ensureConfig().user_name = "Ana";
        if (before) before(*this);
        r.open();
        r.frame();  // the recogniser's first answers
    }
    // The screen goes before the recogniser it is subscribed to.
    ~MenuRun() { r.process.screen.reset(); }

    ProcessActions& menu() { return *r.process.actions; }
    // Reads visible() and not the node's own active flag: a node can be active while the menu
    // around it is closed, as micReason is right after opening.
    bool shown(const std::string& name) { return r.node(name).visible(); }
    void openMenu() { r.tap(&r.node("btMenu")); }
    // The entry, then the 0.2 s until its sub-panel shows.
    void openSubPanel(const std::string& entry) {
        // The entry has to be offered on the panel in view, so the tests step off the begin panel
        // first, which offers neither help nor notes.
        openMenu();
        r.tap(&r.node(entry));
        r.seconds(0.25);
    }

    // The order counts: `speech` is built on the run's scheduler, so the run comes first. Members
    // are destroyed in reverse, which would take the recogniser away before the screen; the
    // destructor therefore drops the screen by hand.
    ProcessRun r;
    FakeSpeechRecognizer speech;
};

// One session language with the texts expected for it; `recogniser` is the language code the
// speech recogniser must be given, which can differ from the session's.
struct LanguageCase {
    const char* language;
    const char* greeting;
    const char* started;
    const char* menuTitle;
    const char* notesTitle;
    const char* exitButton;
    const char* recogniser;
};

TEST(ProcessMenuTexts, FollowTheSessionLanguageAndSetTheRecogniser) {
    // Codes outside the three known ones, the empty one included, fall back to English. "es-419"
    // gives Spanish and sets the recogniser to "es-ES", while "es-ES" as a session language gives
    // English and "en-US".
    const LanguageCase cases[] = {
        {"pt-BR", "Olá, Ana", "Processo iniciado:", "Menu de processos", "Notas", "SAIR", "pt-BR"},
        {"es-419", "Hola, Ana", "Proceso iniciado:", "Menú de proceso", "Anotaciones", "SALIR", "es-ES"},
        {"en", "Hello, Ana", "Process started:", "Process menu", "Annotations", "EXIT", "en-US"},
        {"es-ES", "Hello, Ana", "Process started:", "Process menu", "Annotations", "EXIT", "en-US"},
        {"", "Hello, Ana", "Process started:", "Process menu", "Annotations", "EXIT", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        MenuRun m("tour", c.language);
        ProcessRun& r = m.r;
        // This title and the process name are the same in each row; the other texts follow the
        // table.
        EXPECT_EQ(r.node("titleHome").text, "TOLMO process");
        EXPECT_EQ(r.node("textHome").text, c.greeting);
        EXPECT_EQ(r.node("startProcess").text, c.started);
        EXPECT_EQ(r.node("nameProcess").text, "Pump inspection");
        EXPECT_EQ(r.node("menuTitle").text, c.menuTitle);
        EXPECT_EQ(r.node("btNoteTitle").text, c.notesTitle);
        EXPECT_EQ(r.node("menuNotesTitle").text, c.notesTitle);
        EXPECT_EQ(r.node("menuExitButton").text, c.exitButton);
        EXPECT_EQ(m.speech.language, c.recogniser);
    }
}

TEST(ProcessMenuEntries, DependOnThePanelAndTheStepsFlagsWhenTheMenuOpens) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    // Joins the names of the entries shown into one string, so a single comparison covers both
    // what is offered and what is held back.
    auto entries = [&] {
        std::string out;
        for (const char* e : {"btHelp", "btEvidences", "btNotes", "btExit"})
            if (m.shown(e)) out += std::string(out.empty() ? "" : " ") + e;
        return out;
    };
    EXPECT_FALSE(r.node("panelMenu").active) << "closed when the screen starts";

    // Begin panel: no help, no evidence yet, no notes; exit always.
    m.openMenu();
    EXPECT_TRUE(r.e().runState().menuActivate);
    EXPECT_TRUE(m.shown("backMenu"));
    EXPECT_EQ(entries(), "btExit");
    m.menu().closeMenuModal();

    // A step with help.
    r.next();
    m.openMenu();
    EXPECT_EQ(entries(), "btHelp btNotes btExit");
    m.menu().closeMenuModal();

    // A step asking for a photo: evidence is offered once one was taken.
    r.next();
    // The photo is asked for but not yet taken, so the evidence entry is missing; it appears below
    // once the capture has gone through.
    m.openMenu();
    EXPECT_EQ(entries(), "btNotes btExit");
    m.menu().closeMenuModal();
    r.tap(r.e().nodes().btEvidence);
    r.frames(3);
    m.openMenu();
    EXPECT_EQ(entries(), "btEvidences btNotes btExit");

    // The entries are chosen when the menu opens, not while it stays open.
    r.e().BtBack();  // Back clears what the evidence entry is chosen by
    // Makes sure the flag really went off; if it were still on, the unchanged entries below would
    // prove nothing.
    ASSERT_FALSE(r.e().runState().evidenceMenu);
    r.frames(2);
    EXPECT_EQ(entries(), "btEvidences btNotes btExit");
}

TEST(ProcessMenuEntries, EndPanelOffersNoNotes) {
    // begin -> n -> end
    const std::string steps = R"({"result":{"type":"S"},"total_records":3,"steps":[)"
                              R"({"id":"b","name":"b","title":"B","steps_type":"begin","evidence":"not_applicable"},)"
                              R"({"id":"n","name":"n","title":"N","steps_type":"normal","evidence":"not_applicable"},)"
                              R"({"id":"e","name":"e","title":"E","steps_type":"end","evidence":"not_applicable"}]})";
    const std::string diagram =
        R"({"result":{"type":"S"},"diagram":{"steps":[)"
        R"({"id":"b","type":"begin","targets":[{"id":"n"}]},{"id":"n","type":"normal","targets":[{"id":"e"}]},)"
        R"({"id":"e","type":"end","targets":[]}]}})";
    // This short process reaches its end in two Nexts, with no evidence to hold either of them.
    ProcessRun r(steps, diagram, "en", 0);
    r.open();
    r.next();
    r.next();
    // The missing notes entry means something only on the end panel, so the test stops if the run
    // is elsewhere.
    ASSERT_EQ(r.e().runState().actualStep, "end");
    r.tap(&r.node("btMenu"));
    EXPECT_FALSE(r.node("btNotes").visible());
    EXPECT_TRUE(r.node("btExit").visible());
}

TEST(ProcessMenuEvidence, CapturesTheSameTypeAgainHalfASecondAfterTheMenuCloses) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.next();
    r.next();
    // A first capture is needed, because the menu's evidence entry repeats the type already
    // captured and is not offered before.
    r.tap(r.e().nodes().btEvidence);
    r.frames(3);
    ASSERT_EQ(r.capture.requests, std::vector<std::string>{"photo"});

    m.openMenu();
    r.tap(&r.node("btEvidences"));
    EXPECT_FALSE(r.e().runState().menuActivate);
    EXPECT_EQ(r.node("panelMenu").animator.clip(), "outro");
    // Two waits are told apart here. At 0.4 s the closing clip has ended and the panel is hidden,
    // but no new capture was asked for; at 0.55 s, past the half second, the second photo request
    // is there.
    r.seconds(0.4);
    EXPECT_FALSE(r.node("panelMenu").active) << "hidden at the end of its closing clip";
    EXPECT_EQ(r.capture.requests.size(), 1u);
    r.seconds(0.15);
    EXPECT_EQ(r.capture.requests, (std::vector<std::string>{"photo", "photo"}));
    EXPECT_EQ(r.e().runState().typeEvidence, "photo");
}

// A menu entry and the node that goes with it. In the first test `panel` is the sub-panel the
// entry shows; the test of the ways back puts the button that leads back there instead.
struct SubPanelCase {
    const char* entry;
    const char* panel;
};

TEST(ProcessMenuSubPanels, ShowAfterTheAreaClosesAndHideTheOthers) {
    for (const SubPanelCase c : {SubPanelCase{"btNotes", "backNotes"}, SubPanelCase{"btExit", "backExit"}}) {
        SCOPED_TRACE(c.entry);
        MenuRun m("tour");
        ProcessRun& r = m.r;
        // The begin panel offers no notes, so the menu is opened one step later.
        r.next();
        m.openMenu();
        r.tap(&r.node(c.entry));
        EXPECT_EQ(r.node("panels").animator.clip(), "outro");
        // 0.1 s is short of the 0.2 s wait, and the 0.15 s below brings it to 0.25 s, so the
        // switch is seen to happen in between.
        r.seconds(0.1);
        EXPECT_TRUE(m.shown("backMenu")) << "nothing changes before 0.2 s";
        EXPECT_FALSE(m.shown(c.panel));
        r.seconds(0.15);
        // Goes through the menu list and the three sub-panels, so showing the right one without
        // hiding another fails too.
        for (const char* p : {"backMenu", "backHelp", "backNotes", "backExit"})
            EXPECT_EQ(m.shown(p), std::string(p) == c.panel) << p;
        EXPECT_EQ(r.node("panels").animator.clip(), "intro");

        // Closed and opened again: the menu list, whatever was shown before.
        r.tap(&r.node("btCloseMenu"));
        // The close button lets a closing clip play before the panel is hidden, unlike a tap on
        // the background, after which the next test finds it closed at once.
        r.seconds(0.4);
        EXPECT_FALSE(r.node("panelMenu").active);
        m.openMenu();
        for (const char* p : {"backMenu", "backHelp", "backNotes", "backExit"})
            EXPECT_EQ(m.shown(p), std::string(p) == "backMenu") << p;
    }
}

TEST(ProcessMenuSubPanels, TapBesideTheHelpClosesAtOnceAndDropsItsItems) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.next();
    m.openMenu();
    r.tap(&r.node("btHelp"));
    r.seconds(0.25);
    ASSERT_TRUE(m.shown("backHelp"));
    // There must be items to begin with, or finding none after the tap would prove nothing.
    ASSERT_FALSE(r.screen->findByTag("delete").empty());

    r.tap(&r.node("menuBackground"));
    EXPECT_FALSE(r.node("panelMenu").active);
    EXPECT_FALSE(r.e().runState().menuActivate);
    EXPECT_TRUE(r.screen->findByTag("delete").empty());
}

// Each sub-panel leads back to the menu list, the exit confirmation also through its cancel; the
// help items go with the help, and the menu stays open.
TEST(ProcessMenuSubPanels, BackAndCancelReturnToTheMenuList) {
    const SubPanelCase cases[] = {
        {"btNotes", "btMenuBack"}, {"btExit", "btMenuBack"}, {"btExit", "menuExitCancel"}, {"btHelp", "btMenuBack"}};
    for (const SubPanelCase c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.panel);
        // A new run for each row, so the log compared at the end holds only what this way back
        // did.
        MenuRun m("tour");
        ProcessRun& r = m.r;
        r.next();
        m.openSubPanel(c.entry);
        // The list has to be gone first; otherwise its being shown at the end would not be the
        // button's work.
        ASSERT_FALSE(m.shown("backMenu"));
        const bool help = std::string(c.entry) == "btHelp";
        if (help) {
            ASSERT_FALSE(r.screen->findByTag("delete").empty());
        }

        r.tap(&r.node(c.panel));
        EXPECT_EQ(r.node("panels").animator.clip(), "outro");
        r.seconds(0.25);
        for (const char* p : {"backMenu", "backHelp", "backNotes", "backExit"})
            EXPECT_EQ(m.shown(p), std::string(p) == "backMenu") << p;
        EXPECT_EQ(r.node("panels").animator.clip(), "intro");
        EXPECT_TRUE(r.node("panelMenu").active);
        if (help) {
            EXPECT_TRUE(r.screen->findByTag("delete").empty());
            EXPECT_TRUE(r.e().runState().menuActivate) << "the help entry closed the menu's mark; back opens it";
        }
        EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start", "begin"})) << "going back leaves nothing";
    }
}

// The begin panel's start mark is a second Next; the end panel's way home leaves the finished run
// as the menu's exit does, without opening the menu when every record is stored.
TEST(ProcessMenuWaysOut, BeginStartsTheRunAndTheEndLeadsHome) {
    const std::string steps = R"({"result":{"type":"S"},"total_records":3,"steps":[)"
                              R"({"id":"b","name":"b","title":"B","steps_type":"begin","evidence":"not_applicable"},)"
                              R"({"id":"n","name":"n","title":"N","steps_type":"normal","evidence":"not_applicable"},)"
                              R"({"id":"e","name":"e","title":"E","steps_type":"end","evidence":"not_applicable"}]})";
    const std::string diagram =
        R"({"result":{"type":"S"},"diagram":{"steps":[)"
        R"({"id":"b","type":"begin","targets":[{"id":"n"}]},{"id":"n","type":"normal","targets":[{"id":"e"}]},)"
        R"({"id":"e","type":"end","targets":[]}]}})";
    ProcessRun r(steps, diagram, "pt-BR", 0);
    // Leaving the process loads the screen of this name, so it is registered before the way home
    // is tapped.
    r.app.addScreen("Home", buildHomeScreen);
    r.open();
    r.frame();
    Node& start = r.node("btStart");
    Node& home = r.node("btEndHome");
    EXPECT_EQ(start.text, "Iniciar");
    EXPECT_EQ(home.text, "VOLTAR AO INÍCIO");
    EXPECT_TRUE(start.visible());
    EXPECT_TRUE(start.interactable);
    EXPECT_FALSE(home.visible());

    r.tap(&start);
    r.frame();
    EXPECT_EQ(r.e().runState().actualStepId, "n");
    EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start", "begin"}));
    EXPECT_FALSE(start.visible());
    // click() returns false when the node takes no press; the step id is read again afterwards to
    // show that nothing moved.
    EXPECT_FALSE(start.click()) << "off the begin panel it starts nothing";
    EXPECT_EQ(r.e().runState().actualStepId, "n");

    r.next();
    r.frame();
    ASSERT_EQ(r.e().runState().actualStep, "end");
    EXPECT_TRUE(home.visible());
    r.tap(&home);
    EXPECT_FALSE(r.node("panelMenu").active) << "nothing is unsaved: no confirmation";
    // Covers the same timed way out as the menu's exit: the closing clips start after half a
    // second and fromPage is set by 0.95 s.
    r.seconds(0.95);
    EXPECT_EQ(r.app.config()->fromPage, "process");
    // The run's own frames do not swap the screen; the application's frame does, so it is called
    // before the name is read.
    r.app.frame();
    EXPECT_EQ(r.app.screenName(), "Home");
    // Leaving n wrote "normal", and reaching the end panel wrote "end" and "finish"; going home
    // adds no record of its own.
    EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start", "begin", "normal", "end", "finish"}));
}

TEST(ProcessMenuNotes, TypedTextGoesToTheEnginesNotesInput) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.next();
    m.openSubPanel("btNotes");
    Node* notes = r.node("backNotes").find("notes");
    // The menu's field and the engine's notes input must be the same node, so that typed text
    // needs no transfer between them.
    ASSERT_EQ(notes, r.e().nodes().notes);
    notes->setTextByUser("Seal worn on the left");
    EXPECT_EQ(r.e().nodes().notes->text, "Seal worn on the left");
    // Leaving the step empties it for the next one.
    r.next();
    EXPECT_EQ(r.e().nodes().notes->text, "");
}

TEST(ProcessMenuDictation, ResultsReplaceTheNotesAndTheButtonsFollowTheRecording) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.next();
    m.openSubPanel("btNotes");
    r.e().nodes().notes->setTextByUser("typed before");
    ASSERT_TRUE(r.node("btMicOn").interactable);

    r.tap(&r.node("btMicOn"));
    EXPECT_EQ(m.speech.starts, 1);
    EXPECT_FALSE(m.shown("btMicOn"));
    EXPECT_TRUE(m.shown("btMicOff"));
    // What the recogniser sends reaches the notes on a later frame, so each result is followed by
    // frame() before the text is read.
    m.speech.partial("open the");
    r.frame();
    EXPECT_EQ(r.e().nodes().notes->text, "open the") << "a dictation replaces what was typed";
    // A later result replaces the earlier one whole: the notes hold "open the valve", not both
    // texts in a row.
    m.speech.final("open the valve");
    r.frame();
    EXPECT_EQ(r.e().nodes().notes->text, "open the valve");
    // When the recogniser ends by itself the buttons return without a call to stop; the single
    // stop counted further down is the user's.
    m.speech.endOfSpeech();
    r.frame();
    EXPECT_TRUE(m.shown("btMicOn"));
    EXPECT_FALSE(m.shown("btMicOff"));
    EXPECT_FALSE(m.speech.isRecording());

    // Stopped by the user.
    r.tap(&r.node("btMicOn"));
    r.tap(&r.node("btMicOff"));
    EXPECT_EQ(m.speech.stops, 1);
    EXPECT_FALSE(m.speech.isRecording());
    EXPECT_TRUE(m.shown("btMicOn"));
    EXPECT_FALSE(m.shown("btMicOff"));
}

// A result belongs to the step its dictation began on: once Next or Back has shown another step,
// the dictation ends and what the recogniser still sends changes no notes.
TEST(ProcessMenuDictation, AResultArrivingAfterTheStepChangedIsDropped) {
    // One way of leaving a step, with the step the dictation begins on and the one expected in
    // view afterwards.
    struct Case {
        const char* what;
        const char* startedOn;
        std::function<void(ProcessRun&)> leave;
        const char* shownAfter;
    };
    // In the tour n1 comes just before i1, so Next leads from n1 to i1 and Back from i1 to n1.
    const Case cases[] = {
        {"Next", "n1", [](ProcessRun& r) { r.next(); }, "i1"},
        {"Back", "i1", [](ProcessRun& r) { r.backAndSettle(); }, "n1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRun m("tour");
        ProcessRun& r = m.r;
        while (r.e().runState().actualStepId != c.startedOn && r.e().runState().page < 5) r.next();
        // The walk above gives up at page 5 so that it cannot run for ever; this stops the test if
        // it ended on another step.
        ASSERT_EQ(r.e().runState().actualStepId, c.startedOn);
        m.openSubPanel("btNotes");
        r.tap(&r.node("btMicOn"));
        m.speech.partial("open the");
        r.frame();
        ASSERT_EQ(r.e().nodes().notes->text, "open the");
        // Closes the menu without pressing btMicOff; the 0.5 s let the closing clip finish before
        // the step changes.
        r.tap(&r.node("btCloseMenu"));
        r.seconds(0.5);

        c.leave(r);
        ASSERT_EQ(r.e().runState().actualStepId, c.shownAfter);
        r.frame();
        EXPECT_EQ(m.speech.stops, 1) << "the dictation ends with its step";
        EXPECT_FALSE(m.speech.isRecording());
        EXPECT_TRUE(m.shown("btMicOn") || !m.shown("backNotes"));
        // The fake goes on sending after the stop, first a partial and then a final result.
        // Neither may reach the notes of the step now in view, and the dropped final one leaves a
        // line in the diagnostics.
        m.speech.partial("open the valve");
        m.speech.final("open the valve now");
        r.frame();
        EXPECT_EQ(r.e().nodes().notes->text, "");
        EXPECT_TRUE(r.diagnostics.contains("Dictation: final result of an earlier step dropped"))
            << r.diagnostics.text();
        // A dictation begun on the step shown reaches its notes.
        m.openSubPanel("btNotes");
        r.tap(&r.node("btMicOn"));
        m.speech.final("new words");
        r.frame();
        EXPECT_EQ(r.e().nodes().notes->text, "new words");
    }
    // The record of the step left carries what was dictated on it before Next.
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.next();
    m.openSubPanel("btNotes");
    r.tap(&r.node("btMicOn"));
    m.speech.partial("open the");
    r.frame();
    // Next writes the record of n1 with the notes as they stand, "open the", and empties the
    // input. The final result comes after that, so it changes neither of them.
    r.next();
    m.speech.final("open the valve");
    r.frame();
    ASSERT_FALSE(r.log.steps.empty());
    EXPECT_EQ(r.log.steps.back().stepsId, "n1");
    EXPECT_EQ(r.log.steps.back().notes, "open the");
    EXPECT_EQ(r.e().nodes().notes->text, "");
}

TEST(ProcessMenuDictation, ErrorsReturnTheButtonsToIdleAndKeepTheLastResult) {
    // The failure comes either from the start itself or later as an event during the recording;
    // both must bring the start button back and leave the same line in the diagnostics.
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "error when starting" : "error while recording");
        MenuRun m("tour");
        ProcessRun& r = m.r;
        r.next();
        m.openSubPanel("btNotes");
        // Has to be set before the tap that starts the recording, while the error event below
        // needs a recording already under way.
        if (atStart) m.speech.startFailure = "microphone busy";
        r.tap(&r.node("btMicOn"));
        if (!atStart) {
            m.speech.partial("check the");
            r.frame();
            m.speech.error("microphone busy");
        }
        r.frame();
        EXPECT_TRUE(m.shown("btMicOn"));
        EXPECT_FALSE(m.shown("btMicOff"));
        // Text received before the error stays in the notes; a start that failed never delivered
        // one.
        EXPECT_EQ(r.e().nodes().notes->text, atStart ? "" : "check the");
        EXPECT_TRUE(r.diagnostics.contains("error: speech recogniser: microphone busy")) << r.diagnostics.text();
    }
}

// What the device offers (a recogniser, the answer about the permission, a language model) and
// what the start button must then do.
struct StartButtonCase {
    const char* what;
    bool recogniser;
    SpeechAuthorization answer;
    bool model;
    bool interactable;
    const char* reason;  // under the button, in pt-BR
};

TEST(ProcessMenuDictation, StartButtonNeedsARecogniserPermissionAndAModel) {
    const StartButtonCase cases[] = {
        {"authorised with a model", true, SpeechAuthorization::Authorized, true, true, ""},
        {"permission denied", true, SpeechAuthorization::Denied, true, false,
         "Sem permissão para usar o microfone: digite as notas."},
        {"permission restricted", true, SpeechAuthorization::Restricted, true, false,
         "Nenhum microfone neste dispositivo: digite as notas."},
        {"no model for the language", true, SpeechAuthorization::Authorized, false, false,
         "Ditado por voz indisponível neste idioma: digite as notas."},
        {"no recogniser on the device", false, SpeechAuthorization::Authorized, true, false,
         "Nenhum microfone neste dispositivo: digite as notas."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answers are changed before the screen opens, because the permission is asked for and
        // the button set without a tap. The callback takes the run as a parameter since `m` is
        // still being built at that moment.
        MenuRun m("tour", "pt-BR", c.recogniser, [&](MenuRun& run) {
            run.speech.answer = c.answer;
            if (!c.model) run.speech.models.clear();
        });
        ProcessRun& r = m.r;
        EXPECT_EQ(r.node("btMicOn").interactable, c.interactable);
        EXPECT_EQ(r.node("micReason").text, c.reason);
        // The reason is active exactly when the button is off. Its own flag is read, because the
        // menu around it has not been opened yet.
        EXPECT_EQ(r.node("micReason").active, !c.interactable);
        // Asked once where there is a recogniser and not at all without one, so the permission
        // given in the last row plays no part.
        EXPECT_EQ(m.speech.permissionRequests, c.recogniser ? 1 : 0);
        r.next();
        m.openSubPanel("btNotes");
        EXPECT_TRUE(m.shown("backNotes")) << "notes can still be typed";
        // A button that is off refuses the press, which is why the count of starts stays at zero
        // in those rows.
        EXPECT_EQ(r.node("btMicOn").click(), c.interactable);
        EXPECT_EQ(m.speech.starts, c.interactable ? 1 : 0);
    }
}

TEST(ProcessMenuDictation, AvailabilityChangesLaterMoveTheStartButton) {
    MenuRun m("tour");
    // This is a later event and not the first answer: it moves the button on the next frame and
    // gives the same reason as a missing language model.
    m.speech.availability(false);
    m.r.frame();
    EXPECT_FALSE(m.r.node("btMicOn").interactable);
    EXPECT_EQ(m.r.node("micReason").text, "Voice dictation is not available in this language: type the notes.");
    m.speech.availability(true);
    m.r.frame();
    EXPECT_TRUE(m.r.node("btMicOn").interactable);
    EXPECT_FALSE(m.r.node("micReason").active);
    EXPECT_EQ(m.r.node("micReason").text, "");
}

TEST(ProcessMenuExit, FromTheThirdStepKeepsTheRecordsWrittenAndLoadsTheHomeScreen) {
    MenuRun m("tour");
    ProcessRun& r = m.r;
    r.app.addScreen("Home", buildHomeScreen);
    r.next();
    r.next();
    ASSERT_EQ(r.e().runState().actualStepId, "i1");
    // The step still waits for its photo, which must not keep the user from leaving.
    ASSERT_TRUE(r.e().nodes().evidence->active);
    // Dictation running when the process is left.
    m.openSubPanel("btNotes");
    r.tap(&r.node("btMicOn"));
    r.tap(&r.node("btCloseMenu"));
    r.seconds(0.4);

    m.openSubPanel("btExit");
    r.tap(&r.node("menuExitButton"));
    EXPECT_FALSE(r.e().nodes().evidence->active);
    EXPECT_FALSE(r.e().nodes().warning->active);
    EXPECT_FALSE(r.e().nodes().warningCompliance->active);
    EXPECT_FALSE(r.e().runState().menuActivate);
    // The exit is timed from the tap: no closing clip at 0.45 s, both clips at 0.55 s, and
    // fromPage set by 0.95 s. Looking on both sides of the half second also catches a start that
    // comes too early.
    r.seconds(0.45);
    EXPECT_NE(r.node("header").animator.clip(), "outro");
    r.seconds(0.1);
    EXPECT_EQ(r.node("header").animator.clip(), "outro");
    EXPECT_EQ(r.node("Scroll-Snap").animator.clip(), "outro");
    EXPECT_FALSE(r.app.config()->fromPage.has_value());
    r.seconds(0.4);
    EXPECT_EQ(r.app.config()->fromPage, "process");

    // The screen change takes effect at the end of the application's frame.
    r.app.frame();
    EXPECT_EQ(r.app.screenName(), "Home");
    // The records written so far stay and no "finish" joins them. "normal" belongs to n1; i1, left
    // without its photo, adds none.
    EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start", "begin", "normal"}));
    // Destroying the screen must end its subscription and its dictation. The result sent
    // afterwards finds no listener, and the clock's step would run any call still waiting in the
    // scheduler.
    r.process.screen.reset();
    EXPECT_FALSE(m.speech.subscribed());
    EXPECT_EQ(m.speech.stops, 1) << "the dictation ends with the screen";
    m.speech.final("too late");
    r.clock.step();
}

TEST(ProcessMenuBegin, ARevisionWithoutABeginStepStillGetsTheBeginPanel) {
    const std::string steps =
        R"({"result":{"type":"S"},"total_records":1,"steps":[)"
        R"({"id":"n","name":"n","title":"N","steps_type":"normal","evidence":"not_applicable"}]})";
    // The diagram is empty as well, so neither the step list nor the diagram names a begin step.
    ProcessRun r(steps, R"({"result":{"type":"S"},"diagram":{"steps":[]}})", "en", 0);
    r.open();
    ASSERT_EQ(r.e().panelList().size(), 1u);
    EXPECT_EQ(r.e().panelList().front()->templ, "panelBegin");
    EXPECT_EQ(r.e().runState().actualStep, "begin");
    // The panel has no step behind it: its kind is "begin", but its id is empty and none is added
    // to stepsIds.
    EXPECT_EQ(r.e().runState().actualStepId, "");
    EXPECT_TRUE(r.e().runState().stepsIds.empty());
}

}  // namespace
}  // namespace tolmo::test
