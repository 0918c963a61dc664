#pragma once
// The composition's unpacking of the ports bag: each service gets the ports it uses, and no more.
// The App, the screen builders and whoever builds a service alone (tests, tools) call these.
#include "core/api/platform_client.h"
#include "core/log/execution_log_writer.h"
#include "core/platform/ports.h"
#include "core/session/config.h"

namespace tolmo {

inline SessionPorts sessionPorts(const Ports& p) {
    return SessionPorts{p.device, p.reachability, p.files, p.log};
}

inline PlatformPorts platformPorts(const Ports& p) {
    return PlatformPorts{p.http, p.files, p.worker, p.launcher, p.device, p.log};
}

inline LogWriterPorts logWriterPorts(const Ports& p, Guids& guids) {
    return LogWriterPorts{p.files, guids, p.log};
}

}  // namespace tolmo
