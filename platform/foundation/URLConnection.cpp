#include "platform/foundation/URLConnection.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include <curl/curl.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace fnd {

// What one transfer shares between the main thread and its worker. The worker fills the
// result before it posts to the main loop; the main thread reads it only after that.
struct URLConnection::Worker {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    // Set with `cancelled` when the process ends while the transfer runs: its connection never
    // ended, so it still holds itself and must be let go.
    std::atomic<bool> abandoned{false};
    bool gotResponse = false;
    bool succeeded = false;
    URLResponse response;
    std::string body;
    URLError error;
    std::string logLine; // logged on the main thread when the result is delivered
};

namespace {

constexpr double kDefaultTimeout = 60.0;
constexpr double kLongestTimeout = 24 * 3600.0;
constexpr long kLongestConnectTimeoutMs = 30000;
constexpr long kMostRedirects = 10;
// A request that carries a key, a login or a body follows at most this many redirects, each to
// its own origin.
constexpr int kMostGuardedRedirects = 5;

// Every worker thread of the process. Threads are joined once done, and at exit every
// transfer still running is abandoned (cancelled) and joined before the main loop goes away.
class WorkerThreads {
public:
    static WorkerThreads& shared()
    {
        // The loop is made first so that it outlives this list at exit.
        RunLoop::main();
        static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
        (void)initialized;
        static WorkerThreads threads;
        return threads;
    }

    // The flags are the transfer's own: `done` once its body returned; at exit `abandoned`,
    // then `cancelled`, for every transfer still running.
    struct Flags {
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<std::atomic<bool>> abandoned;
    };

    void launch(const Flags& flags, std::function<void()> body)
    {
        std::lock_guard lock(mutex_);
        reapFinished();
        std::thread thread([done = flags.done, body = std::move(body)] {
            body();
            done->store(true);
        });
        entries_.push_back(Entry{flags, std::move(thread)});
    }

    ~WorkerThreads()
    {
        std::lock_guard lock(mutex_);
        for (auto& entry : entries_) {
            entry.flags.abandoned->store(true);
            entry.flags.cancelled->store(true);
        }
        for (auto& entry : entries_) entry.thread.join();
    }

private:
    struct Entry {
        Flags flags;
        std::thread thread;
    };

    void reapFinished()
    {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->flags.done->load()) {
                it->thread.join();
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::list<Entry> entries_;
};

struct TransferContext {
    const std::atomic<bool>* cancelled;
    URLResponse* response;
    std::string* body;
    bool tooLarge = false;
};

std::string trimmed(std::string text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<TransferContext*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new reply begins (after a redirect): only the last one's headers count.
        context.response->headers.clear();
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    std::string name = trimmed(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string value = trimmed(line.substr(colon + 1));
    auto [it, inserted] = context.response->headers.emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& context = *static_cast<TransferContext*>(user);
    const size_t length = size * count;
    if (context.cancelled->load()) return 0;
    if (context.body->size() + length > URLConnection::kMaxBodyBytes) {
        context.tooLarge = true;
        return 0; // aborts the transfer
    }
    context.body->append(data, length);
    return length;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<TransferContext*>(user)->cancelled->load() ? 1 : 0;
}

long timeoutMilliseconds(double seconds)
{
    if (!(seconds > 0)) seconds = kDefaultTimeout;
    return static_cast<long>(std::ceil(std::min(seconds, kLongestTimeout) * 1000.0));
}

std::string describe(CURLcode code, const char* detail)
{
    std::string text = curl_easy_strerror(code);
    if (detail && *detail) text += std::string(": ") + detail;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// "http:///path" (what an empty host setting gives) would be read by libcurl as the host
// "path"; it is refused instead, so a service without a host fails without any lookup.
bool hasEmptyHost(const std::string& url)
{
    const auto end = url.find("://");
    if (end == std::string::npos) return false;
    std::string scheme = url.substr(0, end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    return end + 3 == url.size() || url[end + 3] == '/';
}

// "scheme://host:port" of an absolute http or https address, the port written out even when it
// is the scheme's own; none when the address cannot be read.
std::optional<std::string> originOf(const std::string& url)
{
    CURLU* parsed = curl_url();
    if (!parsed) return std::nullopt;
    std::optional<std::string> origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        std::string text = std::string(scheme) + "://" + host + ":" + port;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        origin = std::move(text);
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return origin;
}

// A request whose redirects must stay with its origin: one with a body, a method other than
// GET, or headers of the caller's (the services' keys and logins travel in headers).
bool carriesKeyLoginOrBody(const URLRequest& request)
{
    return request.httpMethod != "GET" || !request.body.empty() || !request.headers.empty();
}

struct EasyHandle {
    CURL* handle = curl_easy_init();
    ~EasyHandle()
    {
        if (handle) curl_easy_cleanup(handle);
    }
};

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool append(const std::string& line)
    {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) return false;
        list = grown;
        return true;
    }
};

bool isHeaderText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c) && c != '\t'; });
}

// A header name is a token: printable characters without separators or blanks.
bool isHeaderName(const std::string& name)
{
    static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isprint(c) && kSeparators.find(static_cast<char>(c)) == std::string_view::npos;
    });
}

// Sets the method, body and headers of the request; a message when they cannot be sent.
std::string applyMethodAndHeaders(CURL* curl, const URLRequest& request, HeaderList& headers)
{
    if (request.httpMethod.empty() || !isHeaderName(request.httpMethod)) return "not a request method: " + request.httpMethod;
    for (const auto& [name, value] : request.headers) {
        if (!isHeaderName(name) || !isHeaderText(value)) return "a request header holds characters that cannot be sent";
        if (!headers.append(name + ": " + value)) return "the request headers could not be made";
    }
    if (request.httpMethod == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else if (request.httpMethod != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());
    }
    if (request.httpMethod == "POST" || !request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        // The body goes at once, without waiting for a "100 Continue".
        if (!headers.append("Expect:")) return "the request headers could not be made";
    }
    if (headers.list) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    return {};
}

// Runs one request to the end on the calling (worker) thread and fills `out`.
template <class Result>
void perform(const URLRequest& request, const std::atomic<bool>& cancelled, Result& out)
{
    if (hasEmptyHost(request.url)) {
        out.error = URLError{CURLE_URL_MALFORMAT, "the address has no host: " + request.url};
        return;
    }
    EasyHandle easy;
    if (!easy.handle) {
        out.error = URLError{CURLE_FAILED_INIT, "the HTTP client could not start"};
        return;
    }
    CURL* curl = easy.handle;
    HeaderList headers;
    if (const std::string problem = applyMethodAndHeaders(curl, request, headers); !problem.empty()) {
        out.error = URLError{CURLE_BAD_FUNCTION_ARGUMENT, problem};
        return;
    }
    char detail[CURL_ERROR_SIZE] = {};
    TransferContext context{&cancelled, &out.response, &out.body};
    const long timeout = timeoutMilliseconds(request.timeoutInterval);

    const bool guarded = carriesKeyLoginOrBody(request);
    const bool overHttps = request.url.size() >= 8 &&
                           std::equal(request.url.begin(), request.url.begin() + 8, "https://",
                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // No redirect leaves https for http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, overHttps ? "https" : "http,https");
    // libcurl has no say per hop, so a guarded request follows its redirects below, one by one.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, guarded ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, kLongestConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(URLConnection::kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tavro-lite/" TAVRO_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    // A guarded request goes on only to its own origin (scheme, host and port), a few times.
    // The method changes as libcurl would change it: 303 and a POST's 301 or 302 ask with GET.
    std::string currentURL = request.url;
    std::string nextURL;
    const auto start = std::chrono::steady_clock::now();
    for (int redirects = 0; guarded && code == CURLE_OK && status >= 300 && status < 400; ++redirects) {
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) break;
        nextURL = location;
        const auto from = originOf(currentURL);
        const auto to = originOf(nextURL);
        if (!from || !to || *from != *to) {
            out.body.clear();
            out.error = URLError{URLError::kRedirectRefused, "the server redirected the request to another origin"};
            out.logLine = "Refused a redirect from " + from.value_or("?") + " to another origin (" + to.value_or("not http or https") +
                          "): the request carries a key, a login or a body";
            return;
        }
        if (redirects == kMostGuardedRedirects) {
            out.body.clear();
            out.error = URLError{CURLE_TOO_MANY_REDIRECTS, "more than " + std::to_string(kMostGuardedRedirects) + " redirects"};
            return;
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const long left = timeout - static_cast<long>(spent.count());
        if (left <= 0 || cancelled.load()) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (status == 303 || ((status == 301 || status == 302) && request.httpMethod == "POST")) {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        }
        currentURL = nextURL;
        curl_easy_setopt(curl, CURLOPT_URL, currentURL.c_str());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, left);
        out.body.clear(); // the redirect's own body is no part of the reply
        code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    out.gotResponse = status > 0;
    out.response.statusCode = status;
    out.response.expectedContentLength = length;

    if (code == CURLE_OK) {
        out.succeeded = true;
        return;
    }
    out.body.clear();
    if (context.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = URLError{URLError::kTooLarge,
                             "the reply is larger than " + std::to_string(URLConnection::kMaxBodyBytes) + " bytes"};
    } else {
        out.error = URLError{static_cast<int>(code), describe(code, detail)};
    }
}

} // namespace

URLConnection::URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)), worker_(std::make_shared<Worker>())
{
    if (!delegate_) delegate_ = std::make_shared<URLConnectionDelegate>();
}

URLConnection::~URLConnection()
{
    if (worker_) worker_->cancelled.store(true);
}

std::shared_ptr<URLConnection> URLConnection::start(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
{
    std::shared_ptr<URLConnection> connection(new URLConnection(std::move(request), std::move(delegate)));
    connection->self_ = connection;
    const std::weak_ptr<URLConnection> weak = connection;
    const std::shared_ptr<Worker> worker = connection->worker_;
    // The flags live as long as the worker's state; the list of threads holds them by aliasing.
    const WorkerThreads::Flags flags{std::shared_ptr<std::atomic<bool>>(worker, &worker->cancelled),
                                     std::shared_ptr<std::atomic<bool>>(worker, &worker->done),
                                     std::shared_ptr<std::atomic<bool>>(worker, &worker->abandoned)};
    // The worker never touches the connection: the main thread looks it up when the delivery
    // runs. Should the loop drop the delivery unrun (a reset between runs, or the end of the
    // process), the connection still lets go of itself, as no answer can reach it any more.
    const auto postDelivery = [](const std::weak_ptr<URLConnection>& target, const std::shared_ptr<Worker>& job) {
        std::shared_ptr<void> undelivered(nullptr, [target](void*) {
            if (auto alive = target.lock(); alive && !alive->finished_) alive->end();
        });
        RunLoop::main().post([target, job, undelivered = std::move(undelivered)] {
            if (auto alive = target.lock()) alive->deliver(*job);
        });
    };
    auto body = [weak, worker, postDelivery, request = connection->request_] {
        perform(request, worker->cancelled, *worker);
        // A transfer abandoned at exit delivers nothing, yet its connection is let go where
        // the loop drops what is left; should the loop run it, the delivery calls no one.
        if (worker->cancelled.load() && !worker->abandoned.load()) return;
        postDelivery(weak, worker);
    };
    try {
        WorkerThreads::shared().launch(flags, std::move(body));
    } catch (const std::system_error& error) {
        worker->error = URLError{CURLE_FAILED_INIT, std::string("no worker thread: ") + error.what()};
        postDelivery(weak, worker);
    }
    return connection;
}

void URLConnection::deliver(Worker& worker)
{
    if (finished_ || worker.abandoned.load()) return; // cancelled meanwhile, or abandoned at exit
    if (!worker.logLine.empty()) log(worker.logLine);
    // Both stay alive through the callbacks, whatever the delegate drops or cancels.
    const auto keep = shared_from_this();
    const auto delegate = delegate_;
    if (worker.gotResponse) {
        delegate->connectionDidReceiveResponse(*this, worker.response);
        if (finished_) return;
    }
    if (!worker.succeeded) {
        end();
        delegate->connectionDidFailWithError(*this, worker.error);
        return;
    }
    if (!worker.body.empty()) {
        delegate->connectionDidReceiveData(*this, worker.body);
        if (finished_) return;
    }
    end();
    delegate->connectionDidFinishLoading(*this);
}

void URLConnection::end()
{
    finished_ = true;
    worker_->cancelled.store(true);
    delegate_.reset();
    self_.reset();
}

void URLConnection::cancel()
{
    if (finished_) return;
    const auto keep = shared_from_this(); // the last owner may be the connection itself
    end();
}

} // namespace fnd
