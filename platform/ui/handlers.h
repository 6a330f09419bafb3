#pragma once

// Where Qt calls into our code (a slot, an event handler override, a model callback) an
// exception must stop: Qt's event dispatch does not support exceptions passing through it,
// and the event objects in flight leak when one does. Screen code keeps throwing
// db::DbError and friends as before and catches nothing itself; these wrappers show the
// general error box at the boundary.
//
//   ui::onCommand(bar->addCommand("KAYDET [F2]"), &QAction::triggered, this, &TFrm::Kaydet);
//   ui::onCommand(edit, &QLineEdit::textChanged, this, [this](const QString &t) { ... });
//   void TFrm::keyPressEvent(QKeyEvent *e) { ui::guarded([&] { ... }); }

#include <QAction>
#include <QObject>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace hal::ui {

// Runs fn; an exception it throws is shown in the general error box and goes no further.
// True when fn finished normally.
bool guarded(const std::function<void()> &fn);

// A callable that runs f guarded. It takes whatever leading arguments of a signal f takes,
// so Qt's connect can drop the rest as it does for plain slots.
template <class F> auto handler(F f) {
    return [f = std::move(f)]<class... A>(A &&...args) mutable
        requires std::invocable<F &, A...>
    {
        guarded([&] { std::invoke(f, std::forward<A>(args)...); });
    };
}

// What an action runs before each of its commands connected through onCommand, in the
// same guard: a toolbar writes what was typed into its record there, so a conversion
// error ends the command before it starts. One per action; an empty fn removes it.
void setBeforeCommand(QAction *action, std::function<void()> fn);
void runBeforeCommand(const QAction *action);

namespace detail {
// A member function of receiver as a callable; any other callable as it is.
template <class Receiver, class F> auto bindSlot(Receiver *receiver, F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return [receiver, f]<class... A>(A &&...args)
            requires std::invocable<F, Receiver *, A...>
        { std::invoke(f, receiver, std::forward<A>(args)...); };
    } else {
        return f;
    }
}

template <class G> auto afterBeforeCommand(const QAction *action, G g) {
    return [action, g = std::move(g)]<class... A>(A &&...args) mutable
        requires std::invocable<G &, A...>
    {
        runBeforeCommand(action);
        std::invoke(g, std::forward<A>(args)...);
    };
}
} // namespace detail

// connect() of a signal to a guarded slot: a member function of receiver or any callable.
template <class Sender, class Signal, class Receiver, class F>
QMetaObject::Connection onCommand(const Sender *sender, Signal signal, Receiver *receiver, F f) {
    auto slot = detail::bindSlot(receiver, std::move(f));
    if constexpr (std::is_base_of_v<QAction, Sender>)
        return QObject::connect(sender, signal, receiver,
                                handler(detail::afterBeforeCommand(sender, std::move(slot))));
    else
        return QObject::connect(sender, signal, receiver, handler(std::move(slot)));
}

} // namespace hal::ui
