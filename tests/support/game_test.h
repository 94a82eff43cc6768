#pragma once
// A test of the whole game launched headless over the build's asset folder and a fresh writable folder,
// which is searched first, so the files a case writes there win over the pack's. The first scene reads
// the rules and is empty; a case launches `app` (or has its fixture do it) and goes where it examines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace velmora_test {

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // What the fixture changes in the launch options before the app is made.
    virtual void adjustOptions(velmora_testing::HeadlessOptions& /*options*/) {}

    // Writes `text` to `relativePath` under the writable folder (made with its folders); a file that
    // cannot be written fails the test.
    void writeFile(const std::string& relativePath, const std::string& text) const;
    // Writes a room of the test's own under `id` as the only room of Rooms.xml, Spawns.xml and
    // Balancing.xml: `roomBody` is the room element's inner XML, `wavesXml` the spawn room's inner XML
    // (its <wave> elements).
    void writeRoom(const std::string& id, const std::string& roomBody, const std::string& wavesXml) const;

    // Declared first, so it goes last: the app may still write there as it shuts down.
    TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
};

}  // namespace velmora_test
