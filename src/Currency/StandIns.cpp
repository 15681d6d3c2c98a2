#include "Currency/StandIns.h"

void CurrencyModel::startPolling()
{
    StandIn::record(QStringLiteral("CurrencyModel.startPolling"));
}
