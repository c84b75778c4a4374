#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A real HTTP/1.1 server on 127.0.0.1 and a free port, for the update check. Each
// connection gets the answer the test's handler gives for its request.
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method, path, body;
    };

    struct Response
    {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool neverAnswer = false;   // accept, read the request, then keep silent
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    int port() const noexcept { return listeningPort; }
    std::string root() const;   // "http://127.0.0.1:<port>", no trailing slash

    void respondWith (std::function<Response (const Request&)> handler);
    std::vector<Request> requests() const;

private:
    int listeningPort = 0;
    // implementation to come
};
