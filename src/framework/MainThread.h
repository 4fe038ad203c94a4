#pragma once
// Which thread runs the frames. The launcher binds it; until then every thread counts as main.

namespace Quillon::Detail {

void BindMainThread();
bool OnMainThread();

} // namespace Quillon::Detail
