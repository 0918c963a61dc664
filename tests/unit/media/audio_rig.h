#pragma once
// One audio widget on a virtual clock: the "audioContent" template, fake decoder and outputs, the
// engine's two pause flags, and the frame loop the engine would run.
#include <memory>
#include <string>

#include "core/media/audio_template.h"
#include "core/media/media_services.h"
#include "core/media/player_parts.h"
#include "core/ui/widget.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_diagnostic_log.h"
#include "fakes/fake_preferences.h"
#include "support/test_support.h"

namespace tolmo::test {

struct AudioRig {
    explicit AudioRig(Language language = Language::English) : language(language) {}

    template <class W>
    W& make() {
        auto w = std::make_shared<W>(*root, PauseFlags{menuActivate, changeScroll}, services());
        W& ref = *w;
        widgets.add(std::move(w), 1);
        return ref;
    }
    MediaServices services() { return MediaServices{&backend, &decoder, &preferences, &log, language}; }

    // One frame: the scheduler (inbox, waits), then the widgets.
    void frame() {
        frames.step();
        widgets.update();
    }
    void run(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) frame();
    }
    FakeAudioOutput& output() { return *backend.outputs.at(0); }
    Node& node(const std::string& name) { return *root->find(name); }
    Node& in(const std::string& player, const std::string& name) { return *root->find(player)->find(name); }

    Frames frames;
    Language language;
    bool menuActivate = false;
    bool changeScroll = false;
    FakeAudioBackend backend;
    FakeAudioDecoder decoder;
    FakePreferences preferences;
    FakeDiagnosticLog log;
    std::unique_ptr<Node> root = audioContentTemplate();
    WidgetSet widgets;
};

}  // namespace tolmo::test
