#pragma once

#include "platform/Ui.h"

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace tav {

// The forms' background work (see Ui::inBackground): each form that has any
// gets a thread of its own, which runs its tasks one after the other; what a
// work posts, and its end, reach the GUI thread as events of the forms'. Lives
// on the GUI thread, and is called there only.
class BackgroundTasks : public QObject {
public:
    // Runs an event of the forms' now, or returns false without running it
    // when it must wait (another event is being handled, in a message box's
    // event loop): it is offered again a moment later, in order.
    using Deliver = std::function<bool(const std::function<void()>& event)>;

    explicit BackgroundTasks(Deliver deliver);
    // Cancels every task and waits for the works under way to return.
    ~BackgroundTasks() override;
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

    void start(const Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done);
    void cancel(const Form& form);
    // The form goes: its task is cancelled, and its thread ends once the work
    // under way has returned, without keeping the GUI thread waiting.
    void release(const Form& form);
    // Cancels every task and waits for the works under way to return (the
    // program ends: nothing they use may go before them).
    void finish();

private:
    class Task;
    class Lane;

    // From any thread: the event goes to the GUI thread, to run there unless
    // the task is cancelled by then.
    void queue(std::shared_ptr<const Task> task, std::function<void()> event);
    void deliverQueued();
    // Joins the threads of released forms that have ended.
    void reapEnded();

    Deliver m_deliver;
    std::map<const Form*, std::shared_ptr<Lane>> m_lanes;
    std::vector<std::shared_ptr<Lane>> m_released;
    std::deque<std::pair<std::shared_ptr<const Task>, std::function<void()>>> m_queued;
    QTimer* m_retry;
};

} // namespace tav
