/*
 * Runs a small HTTP/1.1 server on the loopback interface. The constructor binds and listens, then
 * starts an accept thread that waits on the listening socket and a wake pipe together and gives
 * each accepted socket a thread of its own. Each connection thread reads one request, up to the
 * end of its headers plus Content-Length bytes, asks the current handler for a Response, records
 * the request, and then either sends the answer or stays silent until the peer or the server goes.
 * The handler, the requests received, the open sockets, the threads and the stopping flag are all
 * shared under one mutex. The destructor sets stopping, shuts down the open sockets and writes to
 * the wake pipe, so every wait returns and each thread can be joined.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace
{
    // Binds 127.0.0.1:port (0: any free port) and gives back the port bound.
    int bindLoopback (int& port)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error ("socket failed");

        // SO_REUSEADDR lets a fixed port be bound again while an earlier socket on it still
        // lingers in TIME_WAIT.
        const int yes = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        address.sin_port = htons ((uint16_t) port);

        if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        {
            ::close (fd);
            throw std::runtime_error ("bind failed");
        }

        // With port 0 the kernel picked the port, and getsockname reads it back, so the caller's
        // port ends up holding the port actually bound.
        socklen_t length = sizeof (address);
        ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);
        return fd;
    }

    std::string lower (std::string s)
    {
        std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
        return s;
    }

    std::string trim (const std::string& s)
    {
        const auto first = s.find_first_not_of (" \t");
        if (first == std::string::npos)
            return {};
        // Cuts spaces and tabs at both ends. For example, "  12 \t" gives "12", and a value made
        // only of blanks gives an empty string.
        return s.substr (first, s.find_last_not_of (" \t") - first + 1);
    }

    const char* reasonFor (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 303: return "See Other";
            case 307: return "Temporary Redirect";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default:  return "Status";
        }
    }

    void sendAll (int fd, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size())
        {
            // MSG_NOSIGNAL makes a send to a peer that has gone fail with an error instead of
            // raising SIGPIPE in the test process.
            const auto n = ::send (fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
            {
                if (n < 0 && errno == EINTR)
                    continue;
                return;
            }
            sent += (size_t) n;
        }
    }
}

LoopbackHttpServer::LoopbackHttpServer (int port)
{
    // Until respondWith replaces it, this handler answers 200 with an empty body.
    handler = [] (const Request&) { return Response {}; };

    listeningPort = port;
    listenFd = bindLoopback (listeningPort);
    if (::listen (listenFd, 16) != 0 || ::pipe2 (wakePipe, O_CLOEXEC) != 0)
    {
        ::close (listenFd);
        throw std::runtime_error ("listen failed");
    }

    acceptThread = std::thread ([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        // stopping is set under the same lock the accept loop checks it under, so no connection is
        // added after this point.
        stopping = true;
        // Unblocks any connection thread that is in recv or send.
        for (auto fd : openConnections)
            ::shutdown (fd, SHUT_RDWR);
    }

    // The wake pipe is never read, so this one byte keeps it readable for every thread at once,
    // and each waitReadable then returns false.
    const char wake = 'x';
    (void) ::write (wakePipe[1], &wake, 1);

    acceptThread.join();

    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard (lock);
        // The threads are swapped out under the lock and joined without it, because each serving
        // thread takes the lock again to remove its socket before it ends.
        threads.swap (connectionThreads);
    }
    for (auto& t : threads)
        t.join();

    ::close (listenFd);
    ::close (wakePipe[0]);
    ::close (wakePipe[1]);
}

std::string LoopbackHttpServer::root() const
{
    return "http://127.0.0.1:" + std::to_string (listeningPort);
}

void LoopbackHttpServer::respondWith (std::function<Response (const Request&)> newHandler)
{
    std::lock_guard<std::mutex> guard (lock);
    handler = std::move (newHandler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received;
}

size_t LoopbackHttpServer::openConnectionCount() const
{
    std::lock_guard<std::mutex> guard (lock);
    return openConnections.size();
}

bool LoopbackHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    return requestArrived.wait_for (guard, std::chrono::milliseconds (timeoutMs),
                                    [&] { return received.size() >= count; });
}

int LoopbackHttpServer::refusedPort()
{
    int port = 0;   // any free port
    const int fd = bindLoopback (port);
    ::close (fd);   // never listened on: a connect gets RST
    return port;
}

std::string LoopbackHttpServer::refusedRoot()
{
    return "http://127.0.0.1:" + std::to_string (refusedPort());
}

bool LoopbackHttpServer::waitReadable (int fd) const
{
    for (;;)
    {
        // Waits on the socket and the wake pipe together with no time-out. The wake pipe is
        // checked first, so a stopping server returns false even when data is pending.
        pollfd fds[2] { { fd, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
        const int n = ::poll (fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[1].revents & POLLIN) != 0)
            return false;
        // Any event on the socket counts, including hang-up or error, so the recv that follows
        // sees the close and the caller ends.
        if (fds[0].revents != 0)
            return true;
    }
}

void LoopbackHttpServer::acceptLoop()
{
    while (waitReadable (listenFd))
    {
        const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;

        std::lock_guard<std::mutex> guard (lock);
        // Because this check runs under the lock, a socket accepted after the destructor set
        // stopping is closed here and never gets a thread the destructor would miss.
        if (stopping)
        {
            ::close (fd);
            break;
        }
        openConnections.push_back (fd);
        // The socket is listed before its thread starts, so openConnectionCount includes it at
        // once and the destructor can shut it down.
        connectionThreads.emplace_back ([this, fd] { serve (fd); });
    }
}

void LoopbackHttpServer::serve (int fd)
{
    std::string data;
    Request request;
    bool complete = false;
    size_t headerEnd = std::string::npos, contentLength = 0;

    while (! complete && waitReadable (fd))
    {
        char buffer[4096];
        const auto n = ::recv (fd, buffer, sizeof (buffer), 0);
        if (n <= 0)
            break;
        data.append (buffer, (size_t) n);

        if (headerEnd == std::string::npos)
        {
            // Headers are parsed only once, when the blank line first appears; later reads only
            // add body bytes.
            headerEnd = data.find ("\r\n\r\n");
            if (headerEnd == std::string::npos)
                continue;

            const auto requestLineEnd = data.find ("\r\n");
            const auto requestLine = data.substr (0, requestLineEnd);
            const auto firstSpace = requestLine.find (' ');
            const auto secondSpace = requestLine.find (' ', firstSpace + 1);
            request.method = requestLine.substr (0, firstSpace);
            request.path = requestLine.substr (firstSpace + 1, secondSpace - firstSpace - 1);

            size_t lineStart = requestLineEnd + 2;
            while (lineStart < headerEnd)
            {
                const auto lineEnd = data.find ("\r\n", lineStart);
                const auto line = data.substr (lineStart, lineEnd - lineStart);
                const auto colon = line.find (':');
                if (colon != std::string::npos)
                {
                    auto name = line.substr (0, colon);
                    auto value = trim (line.substr (colon + 1));
                    if (lower (name) == "content-length")
                        contentLength = (size_t) std::strtoul (value.c_str(), nullptr, 10);
                    if (lower (name) == "expect" && lower (value) == "100-continue")
                        sendAll (fd, "HTTP/1.1 100 Continue\r\n\r\n");
                    request.headers.emplace_back (std::move (name), std::move (value));
                }
                lineStart = lineEnd + 2;
            }
        }

        // For example, with the header end at 120 and a Content-Length of 5, the request is
        // complete once 129 bytes are in (120, plus 4 for the blank line, plus 5).
        complete = data.size() >= headerEnd + 4 + contentLength;
    }

    Response response;
    if (complete)
    {
        request.body = data.substr (headerEnd + 4, contentLength);

        // The handler is copied under the lock and called outside it, so a slow handler blocks
        // neither respondWith nor the count queries.
        std::function<Response (const Request&)> currentHandler;
        {
            std::lock_guard<std::mutex> guard (lock);
            currentHandler = handler;
        }
        response = currentHandler (request);

        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back (request);
        }
        requestArrived.notify_all();

        if (response.neverAnswer)
        {
            // Silent until the server goes; the client sees an open, quiet connection.
            while (waitReadable (fd))
            {
                char sink[256];
                if (::recv (fd, sink, sizeof (sink), 0) <= 0)
                    break;
            }
        }
        else
        {
            std::string head = "HTTP/1.1 " + std::to_string (response.status) + " " + reasonFor (response.status) + "\r\n";
            // Content-Length gives the body's length even for HEAD, whose body is not sent.
            head += "Content-Length: " + std::to_string (response.body.size()) + "\r\n";
            head += "Connection: close\r\n";
            for (const auto& [name, value] : response.headers)
                head += name + ": " + value + "\r\n";
            head += "\r\n";
            sendAll (fd, head + (request.method == "HEAD" ? std::string() : response.body));
        }
    }

    {
        std::lock_guard<std::mutex> guard (lock);
        // The socket is removed before it is closed, so the destructor's shutdown under the lock
        // never reaches an fd number that has already been reused.
        openConnections.erase (std::remove (openConnections.begin(), openConnections.end(), fd), openConnections.end());
    }
    ::shutdown (fd, SHUT_WR);
    ::close (fd);
}
