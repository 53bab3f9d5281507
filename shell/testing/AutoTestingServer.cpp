/*
 * Carries HTTP requests from httplib's worker threads to handlers on the main thread and sends
 * their answers back. A worker queues a context in Enqueue and blocks until it is closed; Update
 * drains the queue through InvokeHandlers, with HandleRequestDefault for what they decline. Only
 * the queue is guarded by queueMutex_, so the handler list and answering_ belong to the main
 * thread. Recording and replay are passed on to OVInputManager, while downloads and the click
 * marker are handled here.
 */
#include "shell/testing/AutoTestingServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/assets/PathHelper.h"
#include "shell/net/NetLibManager.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "shell/testing/ClickMarker.h"
#include "shell/testing/TestFolderPath.h"
#include "shell/testing/TestingRequest.h"

namespace {

// Runs on the worker once the context is closed, copying status, headers and body into httplib's
// response.
void Answer(const HttpListenerContext& context, httplib::Response& response) {
    response.status = context.status();
    std::string contentType = "text/plain";
    for (const auto& [name, value] : context.responseHeaders()) {
        // The type is held back because set_content takes it together with the body; text/plain
        // applies when the handler named none.
        if (name == "Content-Type") {
            contentType = value;
        } else {
            response.set_header(name, value);
        }
    }
    response.set_content(context.output(), contentType);
}

}  // namespace

void AutoTestingServer::Register() {
    Engine::ComponentRegistry::Register<AutoTestingServer>()
        .Field("concurrentCount", &AutoTestingServer::concurrentCount);
}

void AutoTestingServer::Start() {
    // Outside test mode no folder, socket or thread is created; the queue stays empty and Update
    // has nothing to do.
    if (!ProjectConfig::IS_TEST_MODE()) return;
    writableFilePath = PathHelper::GetWritablePath() + "AutoTesting/";
    // A folder that cannot be made is logged, and the server still starts.
    std::error_code error;
    std::filesystem::create_directories(writableFilePath, error);
    if (error) Engine::Debug::LogError("[WebServer] cannot create " + writableFilePath + ": " + error.message());
    StartListening();
}

void AutoTestingServer::StartListening() {
    const TestingSettings& settings = PackageSettings::Current().testing;
    // Worker threads read this copy without a lock, so it must not change while the server is
    // listening.
    allowedOrigins_ = settings.allowedOrigins;
    listener_ = std::make_unique<httplib::Server>();
    // Read once, so later changes to concurrentCount have no effect on a running server. A count
    // of 0 or less becomes 1, as a pool without threads would serve nothing.
    const int workers = std::max(concurrentCount, 1);
    // httplib calls this later and owns the pool it returns, hence the capture by value. Each
    // waiting request occupies one worker, so the count also limits how many can be held at once.
    listener_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        auto context = TestingRequest::ContextOf(request.method, request.path,
                                                 TestingRequest::Headers(request.headers.begin(), request.headers.end()),
                                                 request.body, allowedOrigins_);
        // After a timeout the queue or a handler may still hold the context. Shared ownership
        // keeps it valid, but an answer given then is no longer sent.
        if (!Enqueue(context)) {
            response.status = 504;
            response.set_content("No answer from the game in time.", "text/plain");
            return;
        }
        Answer(*context, response);
    };
    // The pattern matches every path for these five methods, which leaves the choice by path to
    // the handlers.
    for (auto route : {&httplib::Server::Get, &httplib::Server::Post, &httplib::Server::Put,
                       &httplib::Server::Delete, &httplib::Server::Options}) {
        (listener_.get()->*route)(".*", serve);
    }
    serverUrl = fmt::format("http://{}:{}/", settings.address, settings.port);
    Engine::Debug::Log("WebServer url: " + serverUrl);
    // Binding is separate from accepting so that a port already in use is noticed here, before a
    // thread is started.
    if (!listener_->bind_to_port(settings.address, settings.port)) {
        Engine::Debug::LogError(fmt::format("[WebServer] cannot listen on {}", serverUrl));
        listener_.reset();
        return;
    }
    listening_ = true;
    // The thread holds a plain pointer to the server, so StopListening must join it before it
    // resets listener_.
    acceptThread_ = std::thread([server = listener_.get()] { server->listen_after_bind(); });
    // httplib's stop() does nothing before the accept loop runs: a server destroyed at once
    // would wait in accept() for ever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Blocks the main thread in steps of 1 ms, for 5 seconds at the longest in case the accept
    // loop never starts.
    while (!listener_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool AutoTestingServer::Enqueue(const std::shared_ptr<HttpListenerContext>& context) {
    {
        // The lock ends before the wait. Held any longer, it would keep Update from taking the
        // very request this worker is waiting for.
        std::lock_guard lock(queueMutex_);
        m_httpListenerContextQueue.push_back(context);
    }
    return context->WaitClosed(kAnswerTimeoutMs);
}

void AutoTestingServer::Update() {
    // Lets go of contexts that handlers have closed since the last frame.
    std::erase_if(answering_, [](const auto& context) { return context->closed(); });
    while (true) {
        std::shared_ptr<HttpListenerContext> context;
        {
            // Held just long enough to take one context, so a slow handler does not stop workers
            // from queueing more. The loop also picks up requests that arrive while it runs.
            std::lock_guard lock(queueMutex_);
            if (m_httpListenerContextQueue.empty()) return;
            context = m_httpListenerContextQueue.front();
            m_httpListenerContextQueue.pop_front();
        }
        if (!InvokeHandlers(context)) HandleRequestDefault(context);
    }
}

bool AutoTestingServer::InvokeHandlers(const std::shared_ptr<HttpListenerContext>& context) {
    if (m_requestHandler.empty()) return false;
    bool result = false;
    const std::vector<Handler> handlers = m_requestHandler;  // a handler may change the list
    for (const Handler& handler : handlers) {
        try {
            // Every handler gets the request, even after one has accepted it, and the last result
            // counts: true followed by false returns false.
            result = handler(context);
            if (result && !context->closed()) answering_.push_back(context);  // answered later
        } catch (const std::exception& error) {
            Engine::Debug::LogError(std::string("LuaException: ") + error.what());
            // A handler that throws counts as one that declined; if it was the last, the default
            // answer goes out and the client need not wait for the timeout.
            result = false;
        }
    }
    return result;
}

void AutoTestingServer::HandleRequestDefault(const std::shared_ptr<HttpListenerContext>& context) {
    const std::string& path = context->path();
    Engine::Debug::Log("WebServer:url Request=" + path);
    // The root path is an "is it up" check that works without scripts. For other paths, 404 means
    // handlers exist but none took the request, and 503 that none is registered yet.
    if (path == "/") {
        context->SetStatus(200);
        FillResponseWithStr(*context, "Server is Up.");
    } else if (!m_requestHandler.empty()) {
        context->SetStatus(404);
        FillResponseWithStr(*context, "Cannot find any handler to handle path:" + path);
    } else {
        context->SetStatus(503);
        FillResponseWithStr(*context, "Lua Handler not Ready. Tay again Later");
    }
    // Closing releases the worker waiting in Enqueue, which then reads the context, so status and
    // body must be complete by now.
    context->Close();
}

void AutoTestingServer::FillResponseWithStr(HttpListenerContext& response, const std::string& strData, bool bSetLength) {
    std::string ascii = strData;
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    }
    if (bSetLength) response.SetContentLength(static_cast<long long>(ascii.size()));
    response.Write(ascii);
}

bool AutoTestingServer::StartRecord(TestInput::OVInputManager::CaptureFn listener) {
    return TestInput::OVInputManager::Instance().StartRecord(std::move(listener));
}

bool AutoTestingServer::StopRecord() { return TestInput::OVInputManager::Instance().StopRecord(); }

bool AutoTestingServer::StartReplay(const std::vector<std::string>& lines,
                                    TestInput::OVInputManager::FinishFn finishListener,
                                    TestInput::OVInputManager::ReplayFn listener) {
    return TestInput::OVInputManager::Instance().StartReplay(lines, std::move(finishListener), std::move(listener));
}

bool AutoTestingServer::StopReplay() { return TestInput::OVInputManager::Instance().StopReplay(); }

void AutoTestingServer::ClearReplayActions() { TestInput::OVInputManager::Instance().ClearReplayActions(); }

bool AutoTestingServer::DownloadFile(const std::string& url, const std::string& fileSaveRelativePath) {
    // Resolve gives no value for a path that would leave the AutoTesting folder, and the request
    // is then never created.
    const auto target = TestFolderPath::Resolve(std::filesystem::path(PathHelper::GetWritablePath()) / "AutoTesting",
                                                fileSaveRelativePath);
    if (!target) {
        Engine::Debug::LogError("[WebServer] refused download path: " + fileSaveRelativePath);
        return false;
    }
    NetLibManager* net = NetLibManager::Instance();
    if (!net) return false;
    NetLib::GeneralHttpRequest* request = net->CreateGeneralHttpRequest(url, "GET", defaultTimeOutMs, 1);
    request->SetHeader("Accept-Encoding", std::string("gzip, deflate"));
    request->SetHeader("Content-Type", std::string("application/octet-stream"));
    // Captures the request and a copy of the path but not this component, so the callback does not
    // depend on its lifetime.
    request->SetCallback([request, target = *target] {
        // A failed download writes no file and leaves no log line here.
        if (request->Rcode != NetLib::ResultCode::Succeeded) return;
        const auto bytes = request->RespBody.content();
        std::error_code ignored;
        // The error can be ignored because a missing folder makes the write below fail, and that
        // is logged.
        std::filesystem::create_directories(target.parent_path(), ignored);
        std::string error;
        const bool written = Engine::WriteFileAtomically(
            target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
        Engine::Debug::Log(written ? "[WebServer][Write File] Succeed." : "[WebServer][Write File] Failed");
    });
    request->Send();
    return true;
}

void AutoTestingServer::ShowClickPoint(const std::string& eventJson) {
    std::shared_ptr<TestInput::OVInputEvent> e;
    try {
        // Text that is not a valid event is dropped, and a marker already shown stays where it is.
        e = TestInput::OVInputEvent::FromJson(eventJson);
    } catch (const std::exception&) {
        return;
    }
    Engine::GameObject* target = Engine::GameObject::Find(e->path);
    Engine::GameObject* cameraObject = Engine::GameObject::Find(e->camera);
    auto* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    // Both objects must exist in the current scene; otherwise the previous marker is left
    // unchanged.
    if (!target || !camera) return;
    // The position is local to the target, so it goes through world space to the screen and
    // follows where the object is now. It is computed once per call, not each frame.
    const Engine::Vector3 world = target->transform()->TransformPoint({e->position.x, e->position.y, 0});
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    fPositionX = screen.x;
    fPositionY = screen.y;
    bNeedDraw = true;
}

void AutoTestingServer::OnGUI() {
    if (bNeedDraw) TestInput::ClickMarker::Draw({fPositionX, fPositionY});
}

void AutoTestingServer::StopListening() {
    // The order matters: stop makes the accept loop return, join waits for the thread to leave the
    // server, and only then may the server be destroyed.
    if (listener_) listener_->stop();
    if (acceptThread_.joinable()) acceptThread_.join();
    listener_.reset();
    listening_ = false;
    std::lock_guard lock(queueMutex_);
    // Requests that Update had not taken yet are closed without reaching a handler.
    for (const auto& context : m_httpListenerContextQueue) context->Close();
    m_httpListenerContextQueue.clear();
}

void AutoTestingServer::OnDestroy() {
    // The server stops before the base class cleans up, because its callbacks use this object.
    StopListening();
    SingletonInSceneDontDestroy::OnDestroy();
}
