/*
 * netlib: HTTP and UDP requests with channel failover, retries and domain-IP lookup.
 *
 * A C interface: opaque handles, UTF-8 strings, callbacks that carry the caller's context pointer.
 * Every call that can fail returns an int32_t NetLibCode (NETLIB_OK is 0) with a text from
 * netlib_code_text(); finished requests report a NetLibResult with a text from netlib_result_text().
 * No call lets an exception out: a failed allocation ends it with NETLIB_NO_MEMORY (or NULL, false,
 * -1 where those are its results), and a request it strands between attempts finishes with
 * NETLIB_RESULT_ERROR and "out of memory".
 *
 * Threads
 * - The host calls netlib from one thread, its main thread: configuration, start-up, shutdown,
 *   netlib_handle_response and every request call. The library's own I/O thread does the network work.
 * - Every request callback and every generic-datagram callback runs on the thread that calls
 *   netlib_handle_response (or netlib_shutdown, which finishes what is left), inside that call.
 * - The log callback runs on any thread (main, I/O, or a task's worker); it must not call netlib.
 * - The queue-task callback may be called from any thread; the host runs the task with
 *   netlib_process_task on a worker thread (or at once, when it cannot queue it).
 * - The domain-IP callback runs on the thread that runs the lookup's task.
 * - The message-id parse callback runs on the main thread inside netlib_handle_response.
 *
 * Re-entrancy (inside any request or datagram callback)
 * - Legal: every request-handle call (create, reset, release, perform, abort, setters, getters,
 *   headers), netlib_reset_request, netlib_flush_request, and the domain calls
 *   netlib_load_domain_ip, netlib_load_domain_ip_array and netlib_get_domain_ip_async.
 *   A finish callback may release or reset its own handle, perform follow-up requests, abort others,
 *   and perform its own handle again (a retained request).
 * - Refused with NETLIB_IN_CALLBACK (or false): netlib_handle_response, netlib_startup,
 *   netlib_shutdown, and every configuration or callback registration call (netlib_set_log_output_*,
 *   netlib_set_queue_task_callback, netlib_set_parse_message_id_callback,
 *   netlib_load_channel_config_array, netlib_set_ca_file, netlib_set_polling_interval and the generic
 *   datagram registrations).
 *
 * Request life
 * - perform queues the request; the next netlib_handle_response delivers, attempt by attempt:
 *   begin (before the attempt goes out), then start_response, capture_header (each raw line of the
 *   final response, status line and closing empty line included), download_body (chunks of at most
 *   16 KiB; a transfer pauses while its undelivered data is over 256 KiB, so one call of
 *   netlib_handle_response delivers at most 512 KiB of one request's body), finish_response (whenever
 * start_response was delivered), check_response, and either reset (before a retry, followed by the next
 * begin) or finish (last, exactly once per perform).
 * - Setters are accepted while no attempt is out on the network: before perform, after finish, and
 *   inside the request's own begin and reset callbacks; otherwise NETLIB_BUSY.
 * - A failed attempt (transport error, time-out, or a non-empty check_response verdict) is retried
 *   while fewer than max_retry_count retries were made; each retry of a channel URL goes to the next
 *   mirror. An HTTP status is never a failure by itself: the host judges it in check_response.
 * - A non-empty check_response verdict rejects the attempt: it is retried like a transport failure,
 *   and when no retry is left the request finishes with NETLIB_RESULT_EXCEPT and the verdict as its
 *   error message.
 * - The range header applies to the next attempt only: set it before perform or in begin.
 * - netlib_reset_*_request takes an idle handle back to its freshly created state; release frees it
 *   (NULL is accepted). Releasing a request that is still performing cancels it without callbacks.
 * - Texts passed to callbacks (reason, header lines) are NUL-terminated and valid during the call.
 * - Time-outs count per attempt (a lookup of the host included); HTTP redirects are not followed.
 * - A UDP datagram that matches no performing request (a late duplicate answer included) goes to the
 *   generic-datagram handlers.
 *
 * Shutdown
 * - netlib_shutdown stops the I/O thread and finishes every request still performing with
 *   NETLIB_RESULT_ABORT, on the calling thread inside the call; no request callback comes afterwards.
 *   Inside those finish callbacks perform is refused with NETLIB_SHUTTING_DOWN.
 * - Handles, channels, domain IPs and callbacks survive shutdown; a new netlib_startup serves them.
 * - A request performed while the library is not started finishes with NETLIB_RESULT_ERROR.
 */
#ifndef VANTLE_NETLIB_H
#define VANTLE_NETLIB_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NetLibHttpRequest NetLibHttpRequest;
typedef struct NetLibUdpRequest NetLibUdpRequest;
typedef struct NetLibTask NetLibTask;

/* Results of the calls. */
enum {
    NETLIB_OK = 0,
    NETLIB_BAD_HANDLE = 1,   /* NULL, released, or not a handle of this kind */
    NETLIB_BAD_ARGUMENT = 2, /* NULL text, negative length, CR or LF in a header line, ... */
    NETLIB_BUSY = 3,         /* the request is performing */
    NETLIB_IN_CALLBACK = 4,  /* not allowed inside a request or datagram callback */
    NETLIB_NOT_STARTED = 5,  /* the call needs a started library */
    NETLIB_ALREADY_STARTED = 6,
    NETLIB_SHUTTING_DOWN = 7, /* perform inside a callback delivered by netlib_shutdown */
    NETLIB_DUPLICATE_ID = 8,  /* another UDP request with this message id is performing */
    NETLIB_STARTUP_FAILED = 9, /* libcurl or the I/O thread could not be set up */
    NETLIB_NO_MEMORY = 10      /* an allocation failed inside the call */
};
const char* netlib_code_text(int32_t code);

/* Results given to the finish callbacks. */
enum {
    NETLIB_RESULT_SUCCEEDED = 0,
    NETLIB_RESULT_ERROR = 1,
    NETLIB_RESULT_TIMEOUT = 2, /* the attempt's time-out, or the low-speed abort */
    NETLIB_RESULT_EXCEPT = 3,  /* the check_response verdict rejected the last attempt */
    NETLIB_RESULT_ABORT = 4
};
const char* netlib_result_text(int32_t result);

#ifdef __cplusplus
enum class NetLibLogType : int32_t { Domain = 0, Channel = 1, Request = 2, State = 3 };
enum class NetLibLogLevel : int32_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4 };
#else
typedef int32_t NetLibLogType;
typedef int32_t NetLibLogLevel;
enum {
    NetLibLogType_Domain = 0,
    NetLibLogType_Channel = 1,
    NetLibLogType_Request = 2,
    NetLibLogType_State = 3
};
enum {
    NetLibLogLevel_Debug = 0,
    NetLibLogLevel_Info = 1,
    NetLibLogLevel_Warn = 2,
    NetLibLogLevel_Error = 3,
    NetLibLogLevel_Fatal = 4
};
#endif

/* Callback types. `context` is the pointer given with the registration. */
typedef void (*NetLibLogOutputFunc)(void* context, const char* text, int32_t length);
typedef void (*NetLibQueueTaskFunc)(NetLibTask* task);
typedef uint64_t (*NetLibParseMessageIdFunc)(const uint8_t* data, int32_t bytes);
typedef void (*NetLibBeginFunc)(void* context);
typedef void (*NetLibResetFunc)(void* context);
typedef void (*NetLibFinishFunc)(void* context, int32_t result);
typedef void (*NetLibStartResponseFunc)(void* context, int32_t status, const char* reason, int32_t length);
typedef void (*NetLibCaptureHeaderFunc)(void* context, const char* line, int32_t length);
typedef void (*NetLibDownloadBodyFunc)(void* context, const uint8_t* data, int32_t length);
typedef void (*NetLibFinishResponseFunc)(void* context);
/* The verdict: NULL or "" accepts the response; the text is copied as soon as the callback returns. */
typedef const char* (*NetLibCheckResponseFunc)(void* context);
/* Fills up to `room` bytes of `buffer`; returns the bytes written, 0 at the end, -1 to fail the attempt. */
typedef int32_t (*NetLibFillBufferFunc)(void* context, uint8_t* buffer, int32_t room);
typedef void (*NetLibCaptureDatagramFunc)(void* context, const uint8_t* data, int32_t length);
typedef void (*NetLibGenericDatagramFunc)(void* context, const uint8_t* data, int32_t bytes, uint64_t id);
/* `ips` is a comma-separated list of addresses, "" when the host could not be resolved. */
typedef void (*NetLibDomainIpFunc)(void* context, const char* host, const char* ips);

/* Start-up and the loop. */
int32_t netlib_set_log_output_callback(void* context, NetLibLogOutputFunc fn);
/* Lines of `type` below `level` are not written; false for an unknown type or level, or in a callback. */
bool netlib_set_log_output_mask(NetLibLogType type, NetLibLogLevel level);
int32_t netlib_set_queue_task_callback(NetLibQueueTaskFunc fn);
int32_t netlib_set_parse_message_id_callback(NetLibParseMessageIdFunc fn);
/* Channel `key` (a URL prefix such as "http://cdn") maps onto `count` mirror URLs, tried in order.
   Loading a key again replaces its mirrors; count 0 removes the channel. */
int32_t netlib_load_channel_config_array(const char* key, const char* const* urls, int32_t count);
/* PEM file of the certificate authorities to trust instead of the system's; NULL restores the system's. */
int32_t netlib_set_ca_file(const char* path);
bool netlib_startup(void);
int32_t netlib_shutdown(void);
int32_t netlib_handle_response(void);
/* Forgets looked-up domain IPs (preloaded ones stay) and the mirror each channel last succeeded on, so
   that later attempts look up and fail over afresh, e.g. after a network change. */
int32_t netlib_reset_request(void);
/* Aborts every request that is performing; each finishes with NETLIB_RESULT_ABORT. */
int32_t netlib_flush_request(void);

/* Tasks: run each queued task once, on any thread; the task is freed by the call. */
void netlib_process_task(NetLibTask* task);

/* HTTP requests. */
NetLibHttpRequest* netlib_create_http_request(void);
int32_t netlib_reset_http_request(NetLibHttpRequest* handle);
int32_t netlib_release_http_request(NetLibHttpRequest* handle);
int32_t netlib_perform_http_request(NetLibHttpRequest* handle);
int32_t netlib_abort_http_request(NetLibHttpRequest* handle, const char* message);

int32_t netlib_set_http_request_message_id(NetLibHttpRequest* handle, uint64_t id);
int32_t netlib_set_http_request_url(NetLibHttpRequest* handle, const char* url);
int32_t netlib_set_http_request_method(NetLibHttpRequest* handle, const char* method);
/* Milliseconds per attempt; 0 waits without limit. */
int32_t netlib_set_http_request_timeout(NetLibHttpRequest* handle, uint32_t timeout_ms);
/* Share of the time-out allowed for connecting, in (0, 1]; other values mean 1. */
int32_t netlib_set_http_request_connect_timeout_ratio(NetLibHttpRequest* handle, float ratio);
int32_t netlib_set_http_request_max_retry_count(NetLibHttpRequest* handle, uint32_t count);
/* Abort an attempt slower than `bytes_per_second` for `seconds`; 0 turns it off. */
int32_t netlib_set_http_request_low_speed_threshold(NetLibHttpRequest* handle, int64_t bytes_per_second,
                                                    int64_t seconds);
/* Connect to this address instead of resolving the URL's host; NULL or "" clears it. */
int32_t netlib_set_http_request_connect_ip(NetLibHttpRequest* handle, const char* ip);
int32_t netlib_set_http_request_proxy(NetLibHttpRequest* handle, const char* proxy);
/* Byte ranges such as "0-99,200-" for the next attempt of a GET or HEAD; NULL or "" sends none. */
int32_t netlib_set_http_request_range_header(NetLibHttpRequest* handle, const char* range);
/* The bytes are copied. */
int32_t netlib_set_http_request_body(NetLibHttpRequest* handle, const void* data, int32_t length);
/* "Name:value", "Name;" (empty value) or "Name:" (suppress a default header). An
   "Accept-Encoding:..." line makes the library decode the response body it asks for. */
int32_t netlib_append_http_request_header(NetLibHttpRequest* handle, const char* line);
/* Removes every appended line for `name` (any letter case). */
int32_t netlib_remove_http_request_header(NetLibHttpRequest* handle, const char* name);

int32_t netlib_set_http_request_begin_callback(NetLibHttpRequest* handle, void* context, NetLibBeginFunc fn);
int32_t netlib_set_http_request_reset_callback(NetLibHttpRequest* handle, void* context, NetLibResetFunc fn);
int32_t netlib_set_http_request_finish_callback(NetLibHttpRequest* handle, void* context,
                                                NetLibFinishFunc fn);
int32_t netlib_set_http_request_start_response_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibStartResponseFunc fn);
int32_t netlib_set_http_request_capture_header_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibCaptureHeaderFunc fn);
int32_t netlib_set_http_request_download_body_callback(NetLibHttpRequest* handle, void* context,
                                                       NetLibDownloadBodyFunc fn);
int32_t netlib_set_http_request_finish_response_callback(NetLibHttpRequest* handle, void* context,
                                                         NetLibFinishResponseFunc fn);
int32_t netlib_set_http_request_check_response_callback(NetLibHttpRequest* handle, void* context,
                                                        NetLibCheckResponseFunc fn);
/* Streams a body of exactly `length` bytes from `fn` (replaces a set body). */
int32_t netlib_set_http_request_upload_body_callback(NetLibHttpRequest* handle, void* context,
                                                     NetLibFillBufferFunc fn, int64_t length);
/* Streams a body of unknown length with chunked transfer encoding until `fn` returns 0. */
int32_t netlib_set_http_request_chunked_body_callback(NetLibHttpRequest* handle, void* context,
                                                      NetLibFillBufferFunc fn);

/* After finish. Texts stay valid until the handle is performed, reset or released. */
int32_t netlib_get_http_request_retry_count(NetLibHttpRequest* handle);  /* -1 for a bad handle */
const char* netlib_get_http_request_real_url(NetLibHttpRequest* handle); /* NULL for a bad handle */
const char* netlib_get_http_request_channel_ip(NetLibHttpRequest* handle);
const char* netlib_get_http_request_error_message(NetLibHttpRequest* handle);

/* UDP requests: one datagram out, the datagram whose parsed message id matches back.
   URLs are "udp://host:port" or a channel key whose mirrors are such URLs. */
NetLibUdpRequest* netlib_create_udp_request(void);
int32_t netlib_reset_udp_request(NetLibUdpRequest* handle);
int32_t netlib_release_udp_request(NetLibUdpRequest* handle);
int32_t netlib_perform_udp_request(NetLibUdpRequest* handle);
int32_t netlib_abort_udp_request(NetLibUdpRequest* handle, const char* message);

int32_t netlib_set_udp_request_message_id(NetLibUdpRequest* handle, uint64_t id); /* idle handles only */
int32_t netlib_set_udp_request_url(NetLibUdpRequest* handle, const char* url);
int32_t netlib_set_udp_request_timeout(NetLibUdpRequest* handle, uint32_t timeout_ms); /* per attempt */
int32_t netlib_set_udp_request_max_retry_count(NetLibUdpRequest* handle, uint32_t count);
/* The bytes are copied; at most 65507. */
int32_t netlib_set_udp_request_datagram(NetLibUdpRequest* handle, const void* data, int32_t length);

int32_t netlib_set_udp_request_begin_callback(NetLibUdpRequest* handle, void* context, NetLibBeginFunc fn);
int32_t netlib_set_udp_request_reset_callback(NetLibUdpRequest* handle, void* context, NetLibResetFunc fn);
int32_t netlib_set_udp_request_finish_callback(NetLibUdpRequest* handle, void* context, NetLibFinishFunc fn);
int32_t netlib_set_udp_request_check_response_callback(NetLibUdpRequest* handle, void* context,
                                                       NetLibCheckResponseFunc fn);
/* Builds each attempt's datagram in place of a set one (0 or -1 fails the attempt). */
int32_t netlib_set_udp_request_generate_datagram_callback(NetLibUdpRequest* handle, void* context,
                                                          NetLibFillBufferFunc fn);
int32_t netlib_set_udp_request_capture_datagram_callback(NetLibUdpRequest* handle, void* context,
                                                         NetLibCaptureDatagramFunc fn);

int32_t netlib_get_udp_request_retry_count(NetLibUdpRequest* handle);
const char* netlib_get_udp_request_real_url(NetLibUdpRequest* handle);
const char* netlib_get_udp_request_channel_ip(NetLibUdpRequest* handle);
const char* netlib_get_udp_request_error_message(NetLibUdpRequest* handle);

/* Datagrams that answer no performing request: the channel's handler first, else the global one.
   A NULL fn removes the handler. */
int32_t netlib_set_channel_handle_generic_datagram_callback(const char* channel, void* context,
                                                            NetLibGenericDatagramFunc fn);
int32_t netlib_set_global_handle_generic_datagram_callback(void* context, NetLibGenericDatagramFunc fn);

/* Domain IPs. */
/* Starts a lookup of `host` now, so that later requests find it resolved. */
int32_t netlib_load_domain_ip(const char* host);
/* Fixed addresses for `host`, used by requests and lookups instead of the system's resolver. */
int32_t netlib_load_domain_ip_array(const char* host, const char* const* ips, int32_t count);
/* Milliseconds after which looked-up hosts are looked up again; 0 keeps them until reset. */
int32_t netlib_set_polling_interval(int32_t interval_ms);
int32_t netlib_get_domain_ip_async(void* context, const char* host, NetLibDomainIpFunc fn);

#ifdef __cplusplus
}
#endif

#endif
