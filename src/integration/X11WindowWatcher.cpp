#include "integration/X11WindowWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Titles are read up to this many 32-bit units: more than the log keeps.
constexpr std::uint32_t kTitleUnits = 256;
// A client list of this many windows is far beyond any desktop.
constexpr std::uint32_t kClientListUnits = 65536;

bool waylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

X11WindowWatcher::X11WindowWatcher(QObject* parent) : QObject(parent) {}

X11WindowWatcher::~X11WindowWatcher()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11WindowWatcher::displayAvailable()
{
    if (waylandSession() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

bool X11WindowWatcher::start()
{
    if (m_connection || waylandSession() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return m_connection != nullptr;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    m_root = screens.data->root;
    m_clientListAtom = atom("_NET_CLIENT_LIST");
    m_netWmName = atom("_NET_WM_NAME");
    m_utf8String = atom("UTF8_STRING");
    m_netWmPid = atom("_NET_WM_PID");

    // This connection's own mask on the root window: others' masks, Qt's
    // included, are theirs and stay as they are.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    takeInitialWindows();
    xcb_flush(m_connection);

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection),
                                     QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11WindowWatcher::readEvents);
    // Events may already wait in the connection's queue, read with the replies.
    readEvents();
    return true;
}

void X11WindowWatcher::takeInitialWindows()
{
    bool supported = false;
    const QList<std::uint32_t> clients = clientList(&supported);
    m_useClientList = supported;
    if (supported) {
        m_known = QSet<std::uint32_t>(clients.begin(), clients.end());
        return;
    }
    const xcb_query_tree_cookie_t cookie = xcb_query_tree(m_connection, m_root);
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, cookie, nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        m_known.insert(children[i]);
}

void X11WindowWatcher::readEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handleEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection) && m_notifier)
        m_notifier->setEnabled(false); // the display went away: nothing more comes
}

void X11WindowWatcher::handleEvent(const void* raw)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = static_cast<const xcb_property_notify_event_t*>(raw);
        if (e->window == m_root && e->atom == m_clientListAtom)
            clientListChanged();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* e = static_cast<const xcb_map_notify_event_t*>(raw);
        if (!m_useClientList && e->event == m_root)
            windowMapped(e->window, e->override_redirect != 0);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = static_cast<const xcb_destroy_notify_event_t*>(raw);
        if (!m_useClientList && e->event == m_root)
            windowDestroyed(e->window);
        break;
    }
    default:
        break;
    }
}

void X11WindowWatcher::clientListChanged()
{
    bool supported = false;
    const QList<std::uint32_t> clients = clientList(&supported);
    if (!supported)
        return;
    if (!m_useClientList) {
        // A window manager has just started: from now on its list counts.
        m_useClientList = true;
        const QSet<std::uint32_t> mapped = m_known;
        for (std::uint32_t w : mapped) {
            if (!clients.contains(w) && !m_reported.contains(w))
                m_known.remove(w);
        }
    }
    const QSet<std::uint32_t> now(clients.begin(), clients.end());
    for (std::uint32_t w : clients) {
        if (!m_known.contains(w)) {
            m_known.insert(w);
            report(w);
        }
    }
    const QSet<std::uint32_t> known = m_known;
    for (std::uint32_t w : known) {
        if (!now.contains(w))
            windowDestroyed(w);
    }
}

void X11WindowWatcher::windowMapped(std::uint32_t window, bool overrideRedirect)
{
    if (overrideRedirect || m_known.contains(window))
        return;
    m_known.insert(window);
    report(window);
}

void X11WindowWatcher::windowDestroyed(std::uint32_t window)
{
    m_known.remove(window);
    if (m_reported.remove(window))
        emit windowGone(qint64(window));
}

void X11WindowWatcher::report(std::uint32_t window)
{
    // Zirpa's own windows and the dialogs of other windows are not programs started.
    const qint64 pid = processOf(window);
    if (belongsToAnotherWindow(window) || pid == QCoreApplication::applicationPid())
        return;
    m_reported.insert(window);
    emit windowAppeared(qint64(window), titleOf(window), pid);
}

QList<std::uint32_t> X11WindowWatcher::clientList(bool* supported) const
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        m_connection, 0, m_root, m_clientListAtom, XCB_ATOM_WINDOW, 0, kClientListUnits);
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection, cookie, nullptr));
    const bool present = reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32;
    if (supported)
        *supported = present;
    QList<std::uint32_t> windows;
    if (!present)
        return windows;
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    windows.reserve(count);
    for (int i = 0; i < count; ++i)
        windows.append(values[i]);
    return windows;
}

QByteArray X11WindowWatcher::property(std::uint32_t window, std::uint32_t name,
                                      std::uint32_t type) const
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 0, window, name, type, 0, kTitleUnits);
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection, cookie, &error));
    std::free(error); // a window already gone has no properties
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    if (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QString X11WindowWatcher::titleOf(std::uint32_t window) const
{
    const QByteArray netName = property(window, m_netWmName, m_utf8String);
    if (!netName.isEmpty())
        return QString::fromUtf8(netName);
    // WM_NAME is Latin-1 text by the book, but many programs put UTF-8 in it.
    const QByteArray name = property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
    const QString utf8 = QString::fromUtf8(name);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(name) : utf8;
}

qint64 X11WindowWatcher::processOf(std::uint32_t window) const
{
    const QByteArray pid = property(window, m_netWmPid, XCB_ATOM_CARDINAL);
    if (pid.size() < 4)
        return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, pid.constData(), 4);
    return qint64(value);
}

bool X11WindowWatcher::belongsToAnotherWindow(std::uint32_t window) const
{
    return !property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
}

std::uint32_t X11WindowWatcher::atom(const char* name) const
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? std::uint32_t(reply->atom) : std::uint32_t(XCB_ATOM_NONE);
}
