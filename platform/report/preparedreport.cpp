#include "platform/report/preparedreport.h"

namespace hal {

QStringList PreparedPage::texts() const {
    QStringList out;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text)
            out.append(item.text);
    return out;
}

QStringList PreparedReport::texts() const {
    QStringList out;
    for (const PreparedPage &page : pages)
        out += page.texts();
    return out;
}

} // namespace hal
