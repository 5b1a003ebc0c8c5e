/*
 * Checks how a particle plist turns into a config: the ordinary keys and the picture lookup from a
 * fixture file, limits and fallbacks from inline text, and the refusal of unusable paths. The
 * first and last tests go through loadParticleConfig and so read files, while the middle one hands
 * an already parsed value to particleConfigFromPlist with a made-up file name.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "engine/assets/particle_config_loader.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class ParticleConfigTest : public AssetTest {};

TEST_F(ParticleConfigTest, ReadsTheCommonKeys) {
    auto c = loadParticleConfig("particles/Particle.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 40);
    EXPECT_FLOAT_EQ(c->duration, 0.3f);
    EXPECT_FLOAT_EQ(c->life, 0.8f);
    EXPECT_FLOAT_EQ(c->lifeVariance, 0.2f);
    EXPECT_FLOAT_EQ(c->angle, 90);
    EXPECT_FLOAT_EQ(c->angleVariance, 360);
    EXPECT_FLOAT_EQ(c->speed, 60);
    EXPECT_FLOAT_EQ(c->speedVariance, 20);
    EXPECT_EQ(c->gravity, Vec2(0, -100));
    EXPECT_EQ(c->startColor, (ColorF{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(c->startColorVariance, (ColorF{0, 0, 0, 0.1f}));
    EXPECT_EQ(c->endColor, (ColorF{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(c->startSize, 12);
    EXPECT_FLOAT_EQ(c->startSizeVariance, 4);
    EXPECT_FLOAT_EQ(c->endSize, 2);
    EXPECT_FLOAT_EQ(c->endSizeVariance, 1) << "read from the capitalised key editors write";
    EXPECT_EQ(c->sourcePositionVariance, Vec2(5, 7));
    EXPECT_TRUE(c->additive);
    EXPECT_EQ(c->texturePath, "particles/spark.png") << "beside the plist";
    ASSERT_TRUE(c->texture);
    EXPECT_EQ(c->texture->size(), Size(8, 8));
}

TEST_F(ParticleConfigTest, DefaultsAndBounds) {
    // The oversized count comes back as 10000, while the two -1 values must survive unchanged, so
    // limits may not be applied to every number alike. The speed text "nan" has to end as 0,
    // because a NaN would spread into whatever is computed from it.
    auto c = particleConfigFromPlist(parsePlist("<plist><dict><key>maxParticles</key><integer>999999999</integer>"
                                                "<key>duration</key><real>-1</real>"
                                                "<key>finishParticleSize</key><real>-1</real>"
                                                "<key>speed</key><string>nan</string></dict></plist>"),
                                     "p.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 10000) << "a file cannot ask for unbounded particles";
    EXPECT_FLOAT_EQ(c->duration, -1);
    EXPECT_FLOAT_EQ(c->endSize, -1);
    EXPECT_FLOAT_EQ(c->speed, 0);
    EXPECT_FALSE(c->additive);
    EXPECT_FALSE(c->texture);
}

TEST_F(ParticleConfigTest, NotAParticleFileGivesOneLine) {
    for (const char* name : {"particles/none.plist", "sheets/sheet.plist"}) {
        // A fresh capture per name keeps the first failure's line out of the second count.
        log::Capture cap;
        EXPECT_FALSE(loadParticleConfig(name)) << name;
        EXPECT_EQ(cap.lines().size(), 1u) << name;
    }
}

} // namespace
