#pragma once
// What the handlers of one request leave for the handlers after them and for the logging: set
// before routing from the request's fault, read by the body readers and after routing. Handlers
// of one request run on the thread that read it.
#include <string>

namespace tolmo::sim {

struct RequestContext {
    std::string auth = "-";
    std::string fault;
    int status = 0;  // replaces the reply's status when not 0
    bool loseReply = false;
    int loseReplyAfterMs = 0;

    long long rate = 0;  // bytes per second both ways; 0: no limit
    bool stall = false;  // a stall still to come (one that waits for the body is taken by its reader)
    int stallMs = 0;
    long long stallAfter = -1;
    bool cut = false;
    long long cutAt = -1;
    double cutAtFraction = 0.5;

    bool bodyRead = false;   // the body went through a reader of ours, not into req.body
    long long received = 0;  // body bytes read by that reader
};

// The context of the request the calling thread handles.
RequestContext& requestContext();

}  // namespace tolmo::sim
