#include "config/GpCardConstVOStatic.h"

#include "config/ConstTableReader.h"
#include "config/GpCardConstVOModel.h"

namespace ProjectApp {

void GpCardConstVOStatic::Fill(const GpCardConstVOModel& model) {
    using K = GpCardConstVOStaticKey;
    ConstTableReader<GpCardConstVOModel> r(model);
    r.Read(K::GpCardTableName, GpCardTableName, "gpCard2");
    r.Read(K::GpCardMaxReward, GpCardMaxReward, 999.0f);
    r.Read(K::gpCard1DailyLimit, gpCard1DailyLimit, DefaultDailyLimit);
    r.Read(K::gpCard2DailyLimit, gpCard2DailyLimit, DefaultDailyLimit);
    r.Read(K::gpCardMinFinal, gpCardMinFinal, 96.5f);
    r.Read(K::gpCardMaxFinal, gpCardMaxFinal, 98.9f);
    r.Read(K::GpCardPopUpgradeCnt, GpCardPopUpgradeCnt, 20);
    r.Read(K::GpCardPropCd, GpCardPropCd, 150.0f);
}

} // namespace ProjectApp
