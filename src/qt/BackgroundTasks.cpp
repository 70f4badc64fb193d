#include "qt/BackgroundTasks.h"

#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tav {
namespace {

    // How soon an event that had to wait is offered again.
    constexpr int RetryMilliseconds = 20;

} // namespace

class BackgroundTasks::Task : public BackgroundTask,
                              public std::enable_shared_from_this<BackgroundTasks::Task> {
public:
    Task(BackgroundTasks& owner, std::function<void(const BackgroundTask&)> work, std::function<void()> done)
        : m_owner(owner)
        , m_work(std::move(work))
        , m_done(std::move(done))
    {
    }

    bool cancelled() const override { return m_cancelled.load(); }
    void post(std::function<void()> fn) const override
    {
        if (!cancelled())
            m_owner.queue(shared_from_this(), std::move(fn));
    }
    void cancel() { m_cancelled = true; }

    // On the lane's thread: the work, then its end handed to the GUI thread.
    // The work's captures go here too (a store closed on the thread that used it).
    void run()
    {
        if (!cancelled()) {
            std::exception_ptr error;
            try {
                m_work(*this);
            } catch (...) {
                error = std::current_exception();
            }
            m_owner.queue(shared_from_this(), [error, done = std::move(m_done)] {
                if (error)
                    std::rethrow_exception(error);
                done();
            });
        }
        m_work = nullptr;
        m_done = nullptr;
    }

private:
    BackgroundTasks& m_owner;
    std::function<void(const BackgroundTask&)> m_work;
    std::function<void()> m_done;
    std::atomic<bool> m_cancelled {false};
};

// One form's thread: it runs the task it is given next, once the one under
// way has returned; a task given before it began is cancelled unrun.
class BackgroundTasks::Lane {
public:
    Lane()
        : m_thread([this] { loop(); })
    {
    }
    ~Lane()
    {
        close();
        m_thread.join();
    }

    void start(std::shared_ptr<Task> task)
    {
        const std::lock_guard lock(m_mutex);
        cancelLocked();
        m_next = std::move(task);
        m_wake.notify_one();
    }
    void cancel()
    {
        const std::lock_guard lock(m_mutex);
        cancelLocked();
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        cancelLocked();
        m_closing = true;
        m_wake.notify_one();
    }
    bool ended() const { return m_ended.load(); }

private:
    void cancelLocked()
    {
        for (auto* task : {&m_next, &m_current, &m_ran})
            if (*task)
                (*task)->cancel();
        m_next.reset();
    }

    void loop()
    {
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_next || m_closing; });
                if (!m_next)
                    break;
                task = m_current = std::exchange(m_next, nullptr);
            }
            task->run();
            const std::lock_guard lock(m_mutex);
            // Its end may still wait in the GUI thread's queue: a cancel
            // must reach it there too.
            m_ran = std::move(m_current);
        }
        m_ended = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<Task> m_next;
    std::shared_ptr<Task> m_current;
    // The last task run.
    std::shared_ptr<Task> m_ran;
    bool m_closing = false;
    std::atomic<bool> m_ended {false};
    // Last: it starts once the rest is in place.
    std::thread m_thread;
};

BackgroundTasks::BackgroundTasks(Deliver deliver)
    : m_deliver(std::move(deliver))
    , m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] { deliverQueued(); });
}

BackgroundTasks::~BackgroundTasks()
{
    finish();
}

void BackgroundTasks::finish()
{
    for (auto& [form, lane] : m_lanes)
        lane->close();
    for (auto& lane : m_released)
        lane->close();
    // The lanes join their threads as they go.
    m_lanes.clear();
    m_released.clear();
    m_queued.clear();
}

void BackgroundTasks::start(
    const Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done)
{
    reapEnded();
    std::shared_ptr<Lane>& lane = m_lanes[&form];
    if (!lane)
        lane = std::make_shared<Lane>();
    lane->start(std::make_shared<Task>(*this, std::move(work), std::move(done)));
}

void BackgroundTasks::cancel(const Form& form)
{
    if (auto it = m_lanes.find(&form); it != m_lanes.end())
        it->second->cancel();
}

void BackgroundTasks::release(const Form& form)
{
    auto it = m_lanes.find(&form);
    if (it == m_lanes.end())
        return;
    it->second->close();
    m_released.push_back(std::move(it->second));
    m_lanes.erase(it);
    reapEnded();
}

void BackgroundTasks::reapEnded()
{
    std::erase_if(m_released, [](const std::shared_ptr<Lane>& lane) { return lane->ended(); });
}

void BackgroundTasks::queue(std::shared_ptr<const Task> task, std::function<void()> event)
{
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task), event = std::move(event)]() mutable {
            m_queued.emplace_back(std::move(task), std::move(event));
            deliverQueued();
        },
        Qt::QueuedConnection);
}

void BackgroundTasks::deliverQueued()
{
    while (!m_queued.empty()) {
        auto [task, event] = std::move(m_queued.front());
        m_queued.pop_front();
        if (task->cancelled())
            continue;
        if (!m_deliver(event)) {
            m_queued.emplace_front(std::move(task), std::move(event));
            m_retry->start(RetryMilliseconds);
            return;
        }
    }
}

} // namespace tav
