#include "shell/first_paint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace first_paint {
namespace {

// Watches a window's native window for its first expose, and then no longer: the
// widgets paint within that event, after its filters.
class FirstExposeFilter : public QObject {
public:
    explicit FirstExposeFilter(QWindow* handle) : QObject(handle) { handle->installEventFilter(this); }

protected:
    virtual void firstExposed() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && handle && handle->isExposed()) {
            handle->removeEventFilter(this);
            firstExposed();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the actions given for a window once it is drawn: a zero timer started at the
// first expose fires once the paint within it is over.
class FirstExposeWatcher : public FirstExposeFilter {
public:
    FirstExposeWatcher(QWidget* window, QWindow* handle) : FirstExposeFilter(handle), window_(window) {}

    void add(std::function<void()> action) { actions_.push_back(std::move(action)); }

protected:
    void firstExposed() override { QTimer::singleShot(0, this, [this] { runActions(); }); }

private:
    void runActions()
    {
        const std::vector<std::function<void()>> actions = std::move(actions_);
        actions_.clear();
        setParent(nullptr);  // a later call finds the window drawn already
        for (const auto& action : actions)
            if (window_)
                action();
        deleteLater();
    }

    QPointer<QWidget> window_;
    std::vector<std::function<void()>> actions_;
};

// The watcher already waiting for the window's first expose, if any. Found by its C++
// type: the watchers have no meta-object of their own, so a search by meta-object
// would take any child of the window.
FirstExposeWatcher* pendingWatcher(QWindow* handle)
{
    for (QObject* child : handle->children())
        if (auto* watcher = dynamic_cast<FirstExposeWatcher*>(child))
            return watcher;
    return nullptr;
}

// Prints the marker when the window's first paint begins. The clock stops at the same
// point for every program that marks its window this way, whatever its paint costs.
class FirstPaintMarker : public FirstExposeFilter {
public:
    using FirstExposeFilter::FirstExposeFilter;

protected:
    void firstExposed() override
    {
        printMarker();
        deleteLater();
    }

private:
    static void printMarker();
};

// Started with the application object, when the marker is asked for.
QElapsedTimer& sinceApplicationObject()
{
    static QElapsedTimer clock;
    return clock;
}

void startClockWithApplicationObject()
{
    if (std::getenv(kMarkerVariable))
        sinceApplicationObject().start();
}

void FirstPaintMarker::printMarker()
{
    const QElapsedTimer& clock = sinceApplicationObject();
    std::printf("%s %.3f\n", kMarkerLine, clock.isValid() ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1.0);
    std::fflush(stdout);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startClockWithApplicationObject)

void afterFirstPaint(QWidget* window, std::function<void()> action)
{
    if (!window || !window->windowHandle())
        return;
    FirstExposeWatcher* pending = pendingWatcher(window->windowHandle());
    if (!pending && window->windowHandle()->isExposed()) {
        QTimer::singleShot(0, window, std::move(action));  // drawn already
        return;
    }
    (pending ? pending : new FirstExposeWatcher(window, window->windowHandle()))->add(std::move(action));
}

void markFirstPaintWhenAsked(QWidget* window)
{
    if (!std::getenv(kMarkerVariable) || !window || !window->windowHandle())
        return;
    new FirstPaintMarker(window->windowHandle());
}

}  // namespace first_paint
