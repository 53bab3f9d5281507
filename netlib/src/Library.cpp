/*
 * Ties the engines, the resolver and the I/O thread together for the C interface. The host starts
 * the library, calls HandleResponse again and again from its loop, and shuts it down.
 * HandleResponse reads the clock once, so both engines and the resolver work with the same time.
 */
#include "netlib/src/Library.h"

#include <curl/curl.h>

#include <mutex>

#include "netlib/src/CallbackScope.h"
#include "netlib/src/Logger.h"

namespace netlib {

Library& Library::Instance() {
    // Never destroyed: host worker threads may still run lookup tasks while the process exits.
    static Library* library = new Library;
    return *library;
}

bool InsideCallback() {
    return CallbackScope::Active() || Logger::InOutput();
}

bool Library::Startup() {
    static std::once_flag curlReady;
    static CURLcode curlInit = CURLE_OK;
    std::call_once(curlReady, [] { curlInit = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (curlInit != CURLE_OK || !io_.Start()) {
        Log(NetLibLogType::State, NetLibLogLevel::Fatal, "startup failed");
        return false;
    }
    Log(NetLibLogType::State, NetLibLogLevel::Info, "started");
    return true;
}

void Library::Shutdown() {
    context_.shuttingDown = true;
    io_.Stop();
    // Stop drops transfers without a Done event, so requests still open are finished here, once
    // the thread is joined and no longer touches them.
    http_.FinishAll();
    udp_.FinishAll();
    context_.shuttingDown = false;
    Log(NetLibLogType::State, NetLibLogLevel::Info, "shut down");
}

void Library::HandleResponse() {
    const Clock::time_point now = Clock::now();
    http_.Pump(now);
    udp_.Pump(now);
    resolver_.Poll(now);
}

void Library::ResetRequests() {
    resolver_.Forget();
    channels_.ForgetServed();
    Log(NetLibLogType::State, NetLibLogLevel::Info, "routing reset");
}

void Library::FlushRequests() {
    http_.AbortAll("flushed");
    udp_.AbortAll("flushed");
}

}  // namespace netlib
