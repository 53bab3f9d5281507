/*
 * Drives a fixed set of curl easy handles through one multi handle on the calling thread and
 * reports transfers per second. The handles are set up once and reused across iterations, so their
 * creation stays out of the timing and connections can be kept alive.
 */
#include "bench/netlib/PlainCurlLoop.h"

#include <curl/curl.h>

#include <cstdint>
#include <vector>

namespace {

size_t Discard(char*, size_t size, size_t count, void*) {
    // Returning fewer bytes than were offered would make curl abort the transfer.
    return size * count;
}

}  // namespace

void RunPlainCurlMulti(benchmark::State& state, const std::string& url, int inFlight, int perIteration) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> easies(static_cast<std::size_t>(inFlight));
    for (CURL*& easy : easies) {
        easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    }
    int failures = 0;
    int64_t total = 0;
    for (auto _ : state) {
        int started = 0;
        int done = 0;
        for (CURL* easy : easies) {
            curl_multi_add_handle(multi, easy);
            ++started;
        }
        while (done < perIteration) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                if (message->data.result != CURLE_OK) ++failures;
                ++done;
                // The handle is copied out first, because removing it from the multi invalidates
                // the message.
                CURL* easy = message->easy_handle;
                curl_multi_remove_handle(multi, easy);
                // With 4 in flight and 10 per iteration, the first 6 completions each restart
                // their handle and the last 4 only drain.
                if (started < perIteration) {
                    curl_multi_add_handle(multi, easy);
                    ++started;
                }
            }
            if (done < perIteration) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        total += done;
    }
    state.SetItemsProcessed(total);
    state.counters["failures"] = failures;
    for (CURL* easy : easies) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
}
