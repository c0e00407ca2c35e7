#include "ForwardingLink.h"

namespace vortana::link {

ForwardingLink::ForwardingLink(SerialLink *inner, QObject *parent)
    : SerialLink(parent), m_inner(inner)
{
    m_inner->setParent(this);
    // Handlers read through the wrapper, so the notification must reach them here.
    connect(m_inner, &SerialLink::receiveNotification, this, &SerialLink::receiveNotification);
}

} // namespace vortana::link
