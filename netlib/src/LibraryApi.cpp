// The C entry points for start-up, configuration, the loop, tasks, domain IPs and texts.
#include <string>
#include <vector>

#include "netlib/include/netlib.h"
#include "netlib/src/ApiHelpers.h"
#include "netlib/src/Library.h"
#include "netlib/src/Logger.h"
#include "netlib/src/UrlParts.h"

using netlib::InsideCallback;
using netlib::Library;

namespace {

// Copies a C array of texts. A null array is fine with count 0 and gives an empty list. On false,
// `out` may hold the entries before the bad one: for "a", "", "b" it holds "a", so callers must
// drop it.
bool ReadTexts(const char* const* texts, int32_t count, std::vector<std::string>& out) {
    if (count < 0 || (count > 0 && texts == nullptr)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (texts[i] == nullptr || *texts[i] == '\0') return false;
        out.emplace_back(texts[i]);
    }
    return true;
}

// When the refused call comes from the log output function itself, this line is dropped too,
// because Logger::Write ignores nested lines.
void LogRefused(const char* call) {
    netlib::Log(NetLibLogType::State, NetLibLogLevel::Warn, "refused inside a callback",
                [&](netlib::LogLine& line) { line.Add("call", call); });
}

}  // namespace

extern "C" {

// The literals last as long as the program, so the host may keep the pointer and must not free it.
const char* netlib_code_text(int32_t code) {
    return netlib::Guarded<const char*>(netlib::kNoMemoryText, [&]() -> const char* {
        switch (code) {
            case NETLIB_OK:
                return "ok";
            case NETLIB_BAD_HANDLE:
                return "not a live handle of this kind";
            case NETLIB_BAD_ARGUMENT:
                return "bad argument";
            case NETLIB_BUSY:
                return "the request is performing";
            case NETLIB_IN_CALLBACK:
                return "not allowed inside a callback";
            case NETLIB_NOT_STARTED:
                return "netlib is not started";
            case NETLIB_ALREADY_STARTED:
                return "netlib is already started";
            case NETLIB_SHUTTING_DOWN:
                return "netlib is shutting down";
            case NETLIB_DUPLICATE_ID:
                return "another request with this message id is performing";
            case NETLIB_STARTUP_FAILED:
                return "netlib could not start";
            case NETLIB_NO_MEMORY:
                return netlib::kNoMemoryText;
            default:
                return "unknown code";
        }
    });
}

// Takes the finish result of a request, not the code that an API call returns: each set has its
// own switch, and mixing them gives a wrong text.
const char* netlib_result_text(int32_t result) {
    return netlib::Guarded<const char*>(netlib::kNoMemoryText, [&]() -> const char* {
        switch (result) {
            case NETLIB_RESULT_SUCCEEDED:
                return "Succeeded";
            case NETLIB_RESULT_ERROR:
                return "Error";
            case NETLIB_RESULT_TIMEOUT:
                return "Timeout";
            case NETLIB_RESULT_EXCEPT:
                return "Except";
            case NETLIB_RESULT_ABORT:
                return "Abort";
            default:
                return "unknown result";
        }
    });
}

int32_t netlib_set_log_output_callback(void* context, NetLibLogOutputFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // Logger::Write holds the output mutex while the host's function runs, and SetOutput locks
        // the same mutex. Without this check, a log callback that replaces itself would deadlock.
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        netlib::Logger::Instance().SetOutput(context, fn);
        return NETLIB_OK;
    });
}

bool netlib_set_log_output_mask(NetLibLogType type, NetLibLogLevel level) {
    return netlib::Guarded<bool>(false, [&]() -> bool {
        if (InsideCallback()) return false;
        // A C caller can pass any integer as an enum, so the values go on as plain numbers for
        // SetMask to check. Type 4 or level 5 is out of range and gives false, the same answer as
        // a refusal inside a callback.
        return netlib::Logger::Instance().SetMask(static_cast<int32_t>(type), static_cast<int32_t>(level));
    });
}

int32_t netlib_set_queue_task_callback(NetLibQueueTaskFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        // Instance builds the library state on first use without starting the I/O thread, so this
        // and the other setters also work before netlib_startup.
        Library::Instance().tasks().SetQueueCallback(fn);
        return NETLIB_OK;
    });
}

int32_t netlib_set_parse_message_id_callback(NetLibParseMessageIdFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        Library::Instance().udp().SetParser(fn);
        return NETLIB_OK;
    });
}

int32_t netlib_load_channel_config_array(const char* key, const char* const* urls, int32_t count) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        std::vector<std::string> mirrors;
        // The list is read in full before Load is called, so one null or empty URL leaves the
        // channel table as it was. A count of 0 is accepted and loads an empty list for the key.
        if (key == nullptr || *key == '\0' || !ReadTexts(urls, count, mirrors)) return NETLIB_BAD_ARGUMENT;
        Library::Instance().channels().Load(key, std::move(mirrors));
        return NETLIB_OK;
    });
}

int32_t netlib_set_ca_file(const char* path) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        // A null path is stored as an empty one. Whether the file exists is not checked here, so
        // NETLIB_OK says nothing about that.
        Library::Instance().SetCaFile(path);
        return NETLIB_OK;
    });
}

bool netlib_startup(void) {
    return netlib::Guarded<bool>(false, [&]() -> bool {
        if (InsideCallback()) {
            LogRefused("netlib_startup");
            return false;
        }
        Library& library = Library::Instance();
        // A second start is harmless: it only logs a warning and reports true. After a shutdown
        // Started is false again, because Stop clears the multi handle, so the library can be
        // started anew.
        if (library.Started()) {
            netlib::Log(NetLibLogType::State, NetLibLogLevel::Warn, "already started");
            return true;
        }
        return library.Startup();
    });
}

int32_t netlib_shutdown(void) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // Shutdown finishes the open requests of both engines. From a callback, that would happen
        // while the code that made the callback is still on the stack.
        if (InsideCallback()) {
            LogRefused("netlib_shutdown");
            return NETLIB_IN_CALLBACK;
        }
        // Without an earlier start, the thread's Stop returns at once, but the engines still
        // finish what they hold and the call reports NETLIB_OK.
        Library::Instance().Shutdown();
        return NETLIB_OK;
    });
}

int32_t netlib_handle_response(void) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // A callback that ran the loop again would enter the engines' Pump a second time before
        // the first had returned.
        if (InsideCallback()) {
            LogRefused("netlib_handle_response");
            return NETLIB_IN_CALLBACK;
        }
        Library::Instance().HandleResponse();
        return NETLIB_OK;
    });
}

// Has no callback check, so the host may reset the routing from inside a callback, for example
// after a request has failed.
int32_t netlib_reset_request(void) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Library::Instance().ResetRequests();
        return NETLIB_OK;
    });
}

// Also open to callbacks. Unlike a shutdown, it leaves the I/O thread running, so new requests
// need no new start.
int32_t netlib_flush_request(void) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        Library::Instance().FlushRequests();
        return NETLIB_OK;
    });
}

// Process is static and this wrapper does not touch the library state, as host worker threads may
// run it while the main thread is in the loop. There is no return value to tell the host of a
// failure.
void netlib_process_task(NetLibTask* task) {
    netlib::Guarded([&] { netlib::TaskRunner::Process(task); });
}

int32_t netlib_set_channel_handle_generic_datagram_callback(const char* channel, void* context,
                                                            NetLibGenericDatagramFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        if (channel == nullptr || *channel == '\0') return NETLIB_BAD_ARGUMENT;
        // The context and the function are stored as one handler, so a later call replaces both
        // together.
        Library::Instance().udp().SetChannelHandler(channel, {context, fn});
        return NETLIB_OK;
    });
}

int32_t netlib_set_global_handle_generic_datagram_callback(void* context, NetLibGenericDatagramFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        Library::Instance().udp().SetGlobalHandler({context, fn});
        return NETLIB_OK;
    });
}

int32_t netlib_load_domain_ip(const char* host) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (host == nullptr || *host == '\0') return NETLIB_BAD_ARGUMENT;
        // NETLIB_OK means that the name was handed to the resolver; the outcome of the lookup is
        // not reported here.
        Library::Instance().resolver().Prefetch(host);
        return NETLIB_OK;
    });
}

int32_t netlib_load_domain_ip_array(const char* host, const char* const* ips, int32_t count) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        std::vector<std::string> addresses;
        if (host == nullptr || *host == '\0' || !ReadTexts(ips, count, addresses)) return NETLIB_BAD_ARGUMENT;
        // Every address is checked before any is loaded: if the second of three is a host name,
        // the resolver gets none of them.
        for (const std::string& ip : addresses) {
            if (!netlib::IsIpLiteral(ip)) return NETLIB_BAD_ARGUMENT;
        }
        Library::Instance().resolver().Preload(host, std::move(addresses));
        return NETLIB_OK;
    });
}

int32_t netlib_set_polling_interval(int32_t interval_ms) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        if (InsideCallback()) return NETLIB_IN_CALLBACK;
        // Zero is accepted and passed on as it is; only negative intervals are refused.
        if (interval_ms < 0) return NETLIB_BAD_ARGUMENT;
        Library::Instance().resolver().SetPollingInterval(interval_ms);
        return NETLIB_OK;
    });
}

int32_t netlib_get_domain_ip_async(void* context, const char* host, NetLibDomainIpFunc fn) {
    return netlib::Guarded<int32_t>(NETLIB_NO_MEMORY, [&]() -> int32_t {
        // The function is required because the addresses have no other way back to the host. The
        // context may be null.
        if (host == nullptr || *host == '\0' || fn == nullptr) return NETLIB_BAD_ARGUMENT;
        Library::Instance().resolver().GetAsync(context, host, fn);
        return NETLIB_OK;
    });
}

}  // extern "C"
