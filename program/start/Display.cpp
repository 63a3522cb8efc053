// An X server's greeting, as the X protocol has it: a connection and its set-up, with the
// cookie of XAUTHORITY, read only as far as the server's answer.
#include "Display.h"

#include "Refuse.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace start {

namespace {

constexpr int WaitMilliseconds = 5000;

struct Answer {
    enum { Accepted, Unreachable, Refused, Unknown } Kind = Unknown;
    std::string Reason;
};

struct Socket {
    int Fd = -1;
    ~Socket() {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// A unix socket of the display: the abstract one first, as Xlib does on Linux (a chroot or a
// container may not see the folder of sockets), then the one in /tmp/.X11-unix.
int ConnectLocal(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    int error = ENOENT;
    for (size_t abstract : {size_t{1}, size_t{0}}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + abstract, path.c_str(), path.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract + path.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
            return fd;
        error = errno;
        ::close(fd);
    }
    errno = error;
    return -1;
}

// TCP to a numeric address or localhost (ssh -X's display); -2 for a host name, which only the
// system's resolver knows.
int ConnectTcp(const std::string& host, int number) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + number));
    const std::string numeric = host == "localhost" ? "127.0.0.1" : host;
    if (::inet_pton(AF_INET, numeric.c_str(), &address.sin_addr) != 1)
        return -2;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval wait{WaitMilliseconds / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// The MIT-MAGIC-COOKIE-1 of the display in the player's authority file: one of this machine's,
// else one for any machine; empty when there is none.
std::string Cookie(const std::string& number) {
    std::string path;
    if (Set("XAUTHORITY"))
        path = std::getenv("XAUTHORITY");
    else if (Set("HOME"))
        path = std::string(std::getenv("HOME")) + "/.Xauthority";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    char hostname[256] = {};
    ::gethostname(hostname, sizeof hostname - 1);
    std::string anyHost;
    for (size_t at = 0; at + 2 <= bytes.size();) {
        const auto u16 = [&](size_t where) {
            return where + 2 <= bytes.size()
                       ? static_cast<size_t>(static_cast<uint8_t>(bytes[where]) << 8 |
                                             static_cast<uint8_t>(bytes[where + 1]))
                       : 0;
        };
        const size_t family = u16(at);
        at += 2;
        std::string field[4]; // address, number, name, data
        for (std::string& text : field) {
            const size_t length = u16(at);
            if (at + 2 + length > bytes.size())
                return anyHost;
            text = bytes.substr(at + 2, length);
            at += 2 + length;
        }
        if (field[2] != "MIT-MAGIC-COOKIE-1" || (!field[1].empty() && field[1] != number))
            continue;
        if ((family == 256 && field[0] == hostname) || family == 65535)
            return field[3];
        if (anyHost.empty())
            anyHost = field[3];
    }
    return anyHost;
}

bool ReadAll(int fd, char* into, size_t size) {
    for (size_t done = 0; done < size;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, WaitMilliseconds) <= 0)
            return false;
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

size_t Padded(size_t length) {
    return (length + 3) & ~size_t{3};
}

Answer Greet(const std::string& display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return {};
    std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    if (host.size() >= 5 && host.compare(host.size() - 5, 5, "/unix") == 0)
        host.clear(); // "machine/unix:0", as ssh writes it
    Socket socket;
    socket.Fd = host.empty() || host == "unix" ? ConnectLocal(number)
                                               : ConnectTcp(host, std::atoi(number.c_str()));
    if (socket.Fd == -2)
        return {};
    if (socket.Fd < 0)
        return {Answer::Unreachable, std::strerror(errno)};
    const std::string name = "MIT-MAGIC-COOKIE-1", cookie = Cookie(number);
    std::string request(12, '\0');
    request[0] = 'l'; // the numbers below are little-endian
    request[2] = 11;  // the protocol's major version
    if (!cookie.empty()) {
        request[6] = static_cast<char>(name.size());
        request[8] = static_cast<char>(cookie.size());
        request += name + std::string(Padded(name.size()) - name.size(), '\0');
        request += cookie + std::string(Padded(cookie.size()) - cookie.size(), '\0');
    }
    if (::send(socket.Fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return {Answer::Unreachable, std::strerror(errno)};
    char head[8];
    if (!ReadAll(socket.Fd, head, sizeof head))
        return {Answer::Unreachable, "the server did not answer"};
    if (head[0] == 1)
        return {Answer::Accepted, {}};
    // Refused (0: the reason's length in the second byte) or asked to authenticate further (2).
    const size_t extra =
        (size_t{static_cast<uint8_t>(head[6])} | size_t{static_cast<uint8_t>(head[7])} << 8) * 4;
    std::string reason(std::min<size_t>(extra, 4096), '\0');
    if (!ReadAll(socket.Fd, reason.data(), reason.size()))
        reason.clear();
    if (head[0] == 0)
        reason.resize(std::min<size_t>(static_cast<uint8_t>(head[1]), reason.size()));
    while (!reason.empty() && (reason.back() == '\0' || reason.back() == '\n'))
        reason.pop_back();
    return {Answer::Refused, reason.empty() ? "no reason given" : reason};
}

} // namespace

void ChooseDisplay() {
    if (!Set("DISPLAY")) {
        if (Set("WAYLAND_DISPLAY"))
            Refuse("the editor draws through X11, and this Wayland session has no X server "
                   "(DISPLAY is not set): turn XWayland on, or install it, and start the editor "
                   "again.");
        ::unsetenv("QT_QPA_PLATFORM"); // the editor says that no display is set
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string display = std::getenv("DISPLAY");
    const Answer answer = Greet(display);
    if (answer.Kind != Answer::Unreachable && answer.Kind != Answer::Refused)
        return;
    ::unsetenv("DISPLAY"); // a window can be shown only on the Wayland side now
    if (answer.Kind == Answer::Unreachable)
        Refuse("the X server of DISPLAY=" + display + " cannot be reached (" + answer.Reason +
               "): start the editor from the desktop itself, or set DISPLAY to a display "
               "that is running.");
    Refuse("the X server of DISPLAY=" + display + " refuses the editor (" + answer.Reason +
           "): start it as the desktop's own user, or give it that user's XAUTHORITY.");
}

} // namespace start
