/*
 * Creates character atlases from a picture of eight cells and checks the recorded quads and the
 * node's size. A character's cell is its distance from the start character, counted along the rows
 * from the top left. Width follows the number of characters, while height is that of one cell.
 */
#include "engine/ui/text_atlas.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::RecordingContext;
using testing_support::StageFixture;

class TextAtlasTest : public StageFixture {};

TEST_F(TextAtlasTest, LaysCharactersOutFromTheCellsOfItsMap) {
    // Cells of 10 x 20 in a 40 x 40 map: "0123" on the top row, "4567" under it.
    Ref<TextAtlas> atlas = TextAtlas::create("1052", writePicture("digits.png", 40, 40), 10, 20, "0");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->contentSize(), Size(40, 20));
    // With the anchor at the bottom left, the first character starts at x 0.
    atlas->setAnchorPoint(Vec2(0, 0));
    scene().addChild(atlas);

    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    ASSERT_EQ(context.drawn.size(), 4u);
    struct Cell {
        float u0, v0;
    };
    // '5' is cell 5: column 5 % 4 = 1 gives u 0.25, and row 5 / 4 = 1 gives v 0.5.
    const Cell cells[] = {{0.25f, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 0}};   // '1', '0', '5', '2'
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Quad& q = context.drawn[i].quad;
        EXPECT_FLOAT_EQ(q.corners[0].x, 10.0f * float(i));
        EXPECT_FLOAT_EQ(q.corners[3].y, 20);
        // Corner 2 is the top left and corner 1 the bottom right; v grows downwards.
        EXPECT_FLOAT_EQ(q.uv[2].x, cells[i].u0);   // top left
        EXPECT_FLOAT_EQ(q.uv[2].y, cells[i].v0);
        EXPECT_FLOAT_EQ(q.uv[1].x, cells[i].u0 + 0.25f);
        EXPECT_FLOAT_EQ(q.uv[1].y, cells[i].v0 + 0.5f);
    }
}

TEST_F(TextAtlasTest, CharactersOutsideTheMapKeepTheirPlaceButDrawNothing) {
    Ref<TextAtlas> atlas = TextAtlas::create("9/8", writePicture("digits.png", 40, 40), 10, 20, "0");
    scene().addChild(atlas);
    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    // From '0', '9' and '8' are cells 9 and 8, while '/' is -1.
    EXPECT_EQ(context.drawn.size(), 0u);   // '9' and '8' are past the eight cells, '/' before them
    atlas->setString("1000");
    EXPECT_EQ(atlas->string(), "1000");
    EXPECT_EQ(atlas->contentSize(), Size(40, 20));
    atlas->setString("");
    // An empty string takes the width to 0 but keeps the cell's height.
    EXPECT_EQ(atlas->contentSize(), Size(0, 20));
    nlohmann::json described;
    atlas->describe(described);
    EXPECT_EQ(described["text"], "");
}

}  // namespace
}  // namespace engine
