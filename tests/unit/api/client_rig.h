#pragma once
// The platform client on fakes and a virtual clock, with a session and panels that keep what they
// were asked to show.
#include <optional>
#include <string>
#include <vector>

#include "core/api/platform_client.h"
#include "core/runtime/routine.h"
#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"
#include "support/test_support.h"

namespace tolmo::test {

inline constexpr const char* kBase = kPlatformBase;
inline constexpr const char* kToken = kSessionToken;

// Every showing as one line: "modal: title | body", "session: title | body", "close", "hide".
class RecordingPanels : public MessagePanels {
public:
    void showModal(const Message& m) override { events.push_back("modal: " + m.title + " | " + m.body); }
    void showSessionPanel(const Message& m) override { events.push_back("session: " + m.title + " | " + m.body); }
    void closeSessionPanel() override { events.push_back("close"); }
    void hideSessionPanel() override { events.push_back("hide"); }
    std::vector<std::string> events;
};

struct ClientRig : FakePorts {
    Frames f;
    Config config;
    PlatformClient client;

    const Ports& withWorker(Worker* worker) {
        ports.worker = worker;
        return ports;
    }

    // `worker`, when given, parses the large replies.
    explicit ClientRig(Worker* worker = nullptr)
        : config(sessionPorts(ports)), client(platformPorts(withWorker(worker))) {
        signIn(config, {.language = "pt-BR"});
        client.setSession(&config);
    }

    // Sends, runs a frame, and gives the reply (nothing when it has not arrived).
    template <class Call>
    auto await(Call call) -> std::optional<decltype(call.await_resume())> {
        std::optional<decltype(call.await_resume())> out;
        RoutineScope scope;
        scope.start(into(std::move(call), &out));
        f.step();
        return out;
    }

private:
    template <class Call, class T>
    static Routine into(Call call, std::optional<T>* out) {
        T got = co_await call;
        *out = std::move(got);
    }
};

}  // namespace tolmo::test
