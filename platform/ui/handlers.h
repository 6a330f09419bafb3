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

// connect() of a signal to a guarded slot: a member function of receiver or any callable.
template <class Sender, class Signal, class Receiver, class F>
QMetaObject::Connection onCommand(const Sender *sender, Signal signal, Receiver *receiver, F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return QObject::connect(sender, signal, receiver,
                                handler([receiver, f]<class... A>(A &&...args)
                                            requires std::invocable<F, Receiver *, A...>
                                        { std::invoke(f, receiver, std::forward<A>(args)...); }));
    } else {
        return QObject::connect(sender, signal, receiver, handler(std::move(f)));
    }
}

} // namespace hal::ui
