// Figures of the skin component: the time LoadSkin takes for our skin (unpack, read the
// description, load and derive every image), and for the probe skin. Prints them; asserts nothing.
#include <cstdio>
#include <vector>

#include "framework/forms/ApplicationScope.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/BenchTiming.h"

namespace {

double LoadSkinMs(const std::vector<Byte>& packed) {
    TLocal<TSkinData> data(nullptr);
    data.SkinImage().WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    bool loaded = true;
    // The median: the machine this runs on is often busy with other work.
    const double ms = benchtiming::MedianMs(31, [&] { loaded = data.LoadSkin() && loaded; });
    return loaded ? ms : -1;
}

}  // namespace

int main() {
    TApplicationScope scope;
    const std::vector<Byte> ours = OurPackedSkin();
    const std::vector<Byte> probe = MakeProbeSkin();
    std::printf("LoadSkin of our skin (%zu bytes packed): %.2f ms (median; target < 30 ms)\n", ours.size(),
                LoadSkinMs(ours));
    std::printf("LoadSkin of the probe skin (%zu bytes packed): %.2f ms (median)\n", probe.size(), LoadSkinMs(probe));
    return 0;
}
