// The main window's size and place: a useful size on the first start, the
// last size and place on every later one (section [Window] of Morvesk.ini).

#include "app/tform1.h"
#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr QSize kFirstSize(900, 650);

QRect available_area(const QPoint& at) {
    QScreen* s = QGuiApplication::screenAt(at);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(QPoint(0, 0), kFirstSize);
}

}  // namespace

// The first size, at most the screen; then the stored place when it lies on
// a screen (a screen taken away since leaves the window centred instead).
void TForm1::apply_stored_place() {
    const QRect area = available_area(QPoint());
    resize(kFirstSize.boundedTo(area.size()).expandedTo(minimumSize()));
    const WindowPlace place = load_window_place(unit_->ini_path());
    if (!place.known()) return;
    const QRect stored(place.left, place.top, place.width, place.height);
    QScreen* s = QGuiApplication::screenAt(stored.center());
    if (!s) return;
    const QRect on_screen = s->availableGeometry();
    resize(stored.size().boundedTo(on_screen.size()).expandedTo(minimumSize()));
    move(stored.topLeft());
    place_restored_ = true;
    if (place.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

// The place is that of the frame (what move() takes), the size that of the
// window without it (what resize() takes); a maximized window keeps the
// place and size it comes back to.
bool TForm1::store_place(QString* error) const {
    const QPoint frame_offset = geometry().topLeft() - pos();
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    WindowPlace place;
    place.left = normal.x() - frame_offset.x();
    place.top = normal.y() - frame_offset.y();
    place.width = normal.width();
    place.height = normal.height();
    place.maximized = isMaximized();
    return save_window_place(place, unit_->ini_path(), error);
}
