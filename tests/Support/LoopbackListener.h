#pragma once
/// The accept loop of a loopback test server, on a thread of its own, over a
/// socket the server has already bound; it ends with the listener.
///
/// The server counts as running only once its loop has begun, and a stop
/// asked before then is lost: the loop would start afterwards and never end,
/// nor would the join behind the stop. On a busy machine the thread may start
/// long after a short test is over, so the listener waits until the loop runs
/// (or has already given up) before it lets the test go on.

#include <atomic>
#include <thread>

#include <httplib.h>

namespace Testing
{

class LoopbackListener
{
public:
    explicit LoopbackListener(httplib::Server& server)
        : m_server(server), m_thread(
                                [this]
                                {
                                    m_server.listen_after_bind();
                                    m_ended = true;
                                })
    {
        while (!m_server.is_running() && !m_ended)
        {
            std::this_thread::yield();
        }
    }

    ~LoopbackListener()
    {
        m_server.stop();
        m_thread.join();
    }

    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

private:
    httplib::Server& m_server;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

} // namespace Testing
