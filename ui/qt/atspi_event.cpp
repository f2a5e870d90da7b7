#include "ui/qt/atspi_event.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace {

// An accessible object on the bus: the connection's unique name and the object's path, the
// D-Bus structure "(so)".
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

}  // namespace

Q_DECLARE_METATYPE(ObjectReference)

namespace zendrel {

namespace {

// The toolkit's bridge opens its connection to the accessibility bus under this name and
// publishes each accessible object at this prefix followed by its unique id (the application
// itself at "root"). A toolkit that changed either would make the event name no object of this
// application, and a screen reader ignores such an event.
constexpr QLatin1StringView kBridgeConnection("a11y");
constexpr QLatin1StringView kObjectPathPrefix("/org/a11y/atspi/accessible/");

ObjectReference referenceTo(const QDBusConnection& bus, const QString& pathSuffix) {
  return {bus.baseService(), QDBusObjectPath(kObjectPathPrefix + pathSuffix)};
}

ObjectReference referenceTo(const QDBusConnection& bus, QAccessibleInterface& object) {
  return referenceTo(bus, QString::number(QAccessible::uniqueId(&object)));
}

}  // namespace

bool sendActiveDescendantChanged(QAccessibleInterface& source, QAccessibleInterface& descendant) {
  const QDBusConnection bus{QString(kBridgeConnection)};
  if (!bus.isConnected()) return false;
  static const QMetaType registered = qDBusRegisterMetaType<ObjectReference>();
  (void)registered;
  // The event's arguments as the bridge sends every object event: kind, two details, the
  // event's datum (here the new current item) and the application, signature "siiv(so)".
  QDBusMessage event = QDBusMessage::createSignal(referenceTo(bus, source).path.path(),
                                                  QStringLiteral("org.a11y.atspi.Event.Object"),
                                                  QStringLiteral("ActiveDescendantChanged"));
  event << QString() << 0 << 0
        << QVariant::fromValue(QDBusVariant(QVariant::fromValue(referenceTo(bus, descendant))))
        << QVariant::fromValue(referenceTo(bus, QStringLiteral("root")));
  return bus.send(event);
}

}  // namespace zendrel
