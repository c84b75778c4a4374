#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP/1.1 server on 127.0.0.1 and a free port, for the update check. Each
// connection gets the answer the test's handler gives for its request. One request
// per connection (the answer says "Connection: close"). The destructor wakes and
// joins every thread, including connections that were told never to answer.
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method, path, body;
        std::vector<std::pair<std::string, std::string>> headers;   // names as sent
    };

    struct Response
    {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool neverAnswer = false;   // accept, read the request, then keep silent
    };

    // Port 0: a free port the system picks. A fixed port is for a build whose
    // site root is baked in; the constructor throws when that port is taken.
    explicit LoopbackHttpServer (int port = 0);
    ~LoopbackHttpServer();

    LoopbackHttpServer (const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator= (const LoopbackHttpServer&) = delete;

    int port() const noexcept { return listeningPort; }
    std::string root() const;   // "http://127.0.0.1:<port>", no trailing slash

    void respondWith (std::function<Response (const Request&)> handler);

    // A server that accepts every request, reads it and never answers.
    void keepSilent()
    {
        respondWith ([] (const Request&)
        {
            Response silent;
            silent.neverAnswer = true;
            return silent;
        });
    }
    std::vector<Request> requests() const;

    // Connections accepted and not yet closed (by either side).
    size_t openConnectionCount() const;

    // Waits (bounded) until at least `count` requests have been read in full.
    bool waitForRequests (size_t count, int timeoutMs = 20000) const;

    // A loopback port that was bound and closed again: connecting to it is refused.
    static int refusedPort();
    static std::string refusedRoot();   // "http://127.0.0.1:<refusedPort>"

private:
    void acceptLoop();
    void serve (int fd);
    bool waitReadable (int fd) const;   // false once the server is stopping

    int listeningPort = 0;
    int listenFd = -1;
    int wakePipe[2] { -1, -1 };

    mutable std::mutex lock;
    mutable std::condition_variable requestArrived;
    std::function<Response (const Request&)> handler;
    std::vector<Request> received;
    std::vector<int> openConnections;
    std::vector<std::thread> connectionThreads;
    bool stopping = false;
    std::thread acceptThread;
};
