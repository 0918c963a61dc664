#pragma once
// Video widgets on a virtual clock: copies of the "videoContent" template on a screen, a fake video
// back end whose frames the test sends, fake preferences kept across "runs", the engine's two pause
// flags, and the frame loop the engine would run.
#include <memory>
#include <string>

#include "core/media/video_content.h"
#include "core/media/video_template.h"
#include "core/ui/screen.h"
#include "core/ui/widget.h"
#include "fakes/fake_device_info.h"
#include "fakes/fake_diagnostic_log.h"
#include "fakes/fake_preferences.h"
#include "fakes/fake_video_backend.h"
#include "support/test_support.h"

namespace tolmo::test {

struct VideoRig {
    explicit VideoRig(FakePreferences* kept = nullptr, Language language = Language::English)
        : preferences(kept ? kept : &ownPreferences), language(language) {
        screen.addTemplate("videoFullScreen", [] { return videoFullScreenTemplate(); });
    }

    // A video widget in a panel, given its file as the engine gives it.
    VideoContent& make(const std::string& type = "none", const std::string& file = "/data/process/1-v.mp4") {
        Node& root = screen.root().add(videoContentTemplate());
        auto w = std::make_shared<VideoContent>(root, screen, PauseFlags{menuActivate, changeScroll},
                                                VideoServices{backend, preferences, &device, &log, language});
        w->type->text = type;
        w->setVideo(file);
        VideoContent& ref = *w;
        widgets.add(std::move(w), root.id());
        return ref;
    }
    // One frame: the scheduler (inbox, waits), the widgets, then the screen (animations, removals).
    void frame() {
        frames.step();
        widgets.update();
        screen.update();
    }
    void run(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) frame();
    }
    // Made, started, and past its first two frames: playing by itself.
    VideoContent& started(double length = 65, const std::string& type = "none") {
        VideoContent& w = make(type);
        frame();
        player().fireFrame(length);
        player().fireFrame(length);
        frame();
        return w;
    }
    // Moves the fake's time, then one frame.
    void at(double seconds) {
        player().currentTime = seconds;
        frame();
    }
    FakeVideoPlayer& player() { return *fake.last(); }
    // A tap on one of the controls as a person makes it: a touch on the video shows them first.
    bool press(VideoManager& m, Node* control) {
        m.videoArea->input("press");
        frame();
        return control->click();
    }

    Frames frames;
    Screen screen{"Process", frames.scheduler};
    FakePreferences ownPreferences;
    FakePreferences* preferences;
    Language language;
    bool menuActivate = false;
    bool changeScroll = false;
    FakeVideoBackend fake;
    VideoBackend* backend = &fake;
    FakeDeviceInfo device;
    FakeDiagnosticLog log;
    WidgetSet widgets;
};

}  // namespace tolmo::test
