/*
 * Checks the generated mesh shapes and the rules for sharing meshes and materials between
 * renderers. The shape test needs no world; the others build a testing::World first, create
 * objects or materials in it, and end by asking its log for errors. The sharing tests turn on one
 * contract: sharedMaterial() and sharedMesh hand out the common object, while material() and
 * mesh() give the component a copy of its own on first request and that same copy afterwards.
 */
#include "render_fixture.h"

namespace engine::render_test {
namespace {

// Every triangle's front (Cross(b - a, c - a)) must face the way its vertex
// normals do, and for closed shapes away from the centre: a flipped winding
// would make back-face culling eat the visible side.
TEST(Mesh, PrimitivesFaceOutwardsAndIndexOnlyTheirVertices) {
    // The last field is set just for convex shapes centred on the origin, where "away from the
    // centre" has a meaning. A tube, a ring or a quad is checked against its normals alone.
    struct Case {
        const char* label;
        std::shared_ptr<Mesh> mesh;
        bool isClosedAroundOrigin;
    };
    const Case cases[] = {
        {"box", Mesh::CreateBox({1.0f, 2.0f, 3.0f}), true},
        {"sphere", Mesh::CreateSphere(0.5f, 12, 8), true},
        {"cylinder", Mesh::CreateCylinder(0.5f, 2.0f, 10), true},
        {"tube", Mesh::CreateTube({{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {2, 1, 1}, {3, 0, 0}}, 0.2f, 8), false},
        {"ring", Mesh::CreateRing(0.5f, 1.0f, 16), false},
        {"quad", Mesh::CreateQuad(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Mesh& mesh = *c.mesh;
        // A mesh without triangles would pass the loops below unseen, so it fails here first. The
        // ASSERT macros return from the whole test, so shapes later in the table are then not
        // tried.
        ASSERT_GT(mesh.triangleCount(), 0);
        // Normals are looked up by vertex index below, so there must be one for each vertex, and
        // the indices must be proven in range before they are used.
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        for (int index : mesh.triangles)
            ASSERT_TRUE(index >= 0 && index < mesh.vertexCount());
        for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const Vector3 a = mesh.vertices[mesh.triangles[t]];
            const Vector3 b = mesh.vertices[mesh.triangles[t + 1]];
            const Vector3 cc = mesh.vertices[mesh.triangles[t + 2]];
            // The length of this cross product is twice the triangle's area. A triangle with two
            // equal corners gives zero and fails the strict comparisons below, just as a flipped
            // one does.
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            // The sum is not normalised, because its sign against the face is what counts. Summing
            // three corners lets smooth shapes pass, where no single vertex normal equals the face
            // normal.
            const Vector3 normals = mesh.normals[mesh.triangles[t]] + mesh.normals[mesh.triangles[t + 1]] +
                                    mesh.normals[mesh.triangles[t + 2]];
            ASSERT_GT(Vector3::Dot(face, normals), 0.0f) << "triangle " << t / 3;
            if (c.isClosedAroundOrigin) {
                // The centroid doubles as the direction outwards from the origin, so this catches
                // a shape whose winding and normals are both turned inwards and therefore agree
                // with each other.
                ASSERT_GT(Vector3::Dot(face, (a + b + cc) / 3.0f), 0.0f) << "triangle " << t / 3;
            }
        }
    }
    // The tube drops the repeated point and keeps one ring per distinct point.
    EXPECT_EQ(Mesh::CreateTube({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0.1f, 6)->vertexCount(), 12);
    // A single point gives the tube no direction to run in. The result is a mesh without vertices,
    // not a null pointer.
    EXPECT_EQ(Mesh::CreateTube({{0, 0, 0}}, 0.1f)->vertexCount(), 0);
}

TEST(Material, InstanceCopiesLeaveTheSharedMaterialAlone) {
    testing::World world;
    auto shared = Material::Create("Standard", "Step");
    shared->SetColor(Color::blue());
    auto* first = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("B")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // Asking for material() swaps the copy into the first renderer, which from here on no longer
    // uses the shared one.
    std::shared_ptr<Material> own = first->material();
    own->SetColor(Color::red());
    EXPECT_EQ(own->name, "Step (Instance)");
    EXPECT_EQ(first->material(), own); // asked again: the same copy
    EXPECT_EQ(shared->color(), Color::blue());
    EXPECT_EQ(second->sharedMaterial()->color(), Color::blue());

    // A change to the shared one reaches every renderer still sharing it.
    shared->SetColor(Color::green());
    EXPECT_EQ(second->sharedMaterial()->color(), Color::green());
    // sharedMaterial() now returns the renderer's own red copy, so turning the shared material
    // green does not show here.
    EXPECT_EQ(first->sharedMaterial()->color(), Color::red());
    world.ExpectNoErrors();
}

TEST(MeshFilter, CopiedObjectSharesMeshAndMaterialUntilItAsksForItsOwn) {
    testing::World world;
    GameObject* original = GameObject::Create("Step");
    auto* filter = original->AddComponent<MeshFilter>();
    filter->sharedMesh = Mesh::CreateBox();
    filter->mesh(); // the original now edits its own copy
    auto* renderer = original->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create("Standard", "Step"));

    GameObject* copy = Object::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* copyFilter = copy->GetComponent<MeshFilter>();
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copyFilter, nullptr);
    ASSERT_NE(copyRenderer, nullptr);
    // Instantiate shares even a mesh that the original had already made its own.
    EXPECT_EQ(copyFilter->sharedMesh, filter->sharedMesh);
    EXPECT_EQ(copyRenderer->sharedMaterial(), renderer->sharedMaterial());

    // The copy must not inherit the original's claim to own the mesh. If it did, mesh() would
    // return the shared object and the red would land in the original's colours.
    copyFilter->mesh()->SetColor(Color::red());
    EXPECT_TRUE(filter->sharedMesh->colors.empty());
    copyRenderer->material()->SetColor(Color::green());
    // White is the colour a material starts with, as none was set on this one.
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color::white());
    world.ExpectNoErrors();
}

TEST(Material, PropertiesKeywordsAndEmissionByName) {
    testing::World world;
    Material neon("Neon", "Tube");
    // The two shaders spell the emission property differently: Neon has the inner underscore,
    // Standard has not.
    EXPECT_TRUE(neon.HasProperty("_Emission_Color"));
    EXPECT_FALSE(neon.HasProperty("_EmissionColor"));
    EXPECT_EQ(Shader::PropertyToID("_Emission_Color"), Material::kEmission_Color);
    // Written by id and read back by name, so both routes must reach the same stored value.
    neon.SetColor(Shader::PropertyToID("_Emission_Color"), Color(0, 1000, 0, 1000));
    EXPECT_EQ(neon.GetColor("_Emission_Color"), Color(0, 1000, 0, 1000));
    // The stored alpha stays 1000, but EmissionColor() reports alpha as 1.
    EXPECT_EQ(neon.EmissionColor(), Color(0, 1000, 0, 1));

    Material standard("Standard", "Step");
    standard.SetColor("_EmissionColor", Color(3, 0, 0, 3));
    EXPECT_EQ(standard.EmissionColor(), Color::black()); // keyword off
    standard.EnableKeyword("_EMISSION");
    // Enabling twice must leave one entry, so that a single DisableKeyword is enough to turn it
    // off.
    standard.EnableKeyword("_EMISSION");
    EXPECT_EQ(standard.shaderKeywords().size(), 1u);
    EXPECT_TRUE(standard.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(standard.EmissionColor(), Color(3, 0, 0, 1));
    standard.DisableKeyword("_EMISSION");
    EXPECT_FALSE(standard.IsKeywordEnabled("_EMISSION"));

    // Unknown names read as defaults, logged once per material and name.
    EXPECT_EQ(standard.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(standard.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "no float property '_Glow'"), 1);
    // Setting a name the shader does not declare adds it to this material, after which it reads
    // back normally.
    standard.SetFloat("_Glow", 2.0f);
    EXPECT_TRUE(standard.HasProperty("_Glow"));
    EXPECT_EQ(standard.GetFloat("_Glow"), 2.0f);

    // An unknown shader name falls back to Standard with a warning. Warnings do not count as
    // errors, so the closing check still passes.
    Material odd("NoSuchShader", "Odd");
    EXPECT_EQ(odd.shader(), "Standard");
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "unknown shader 'NoSuchShader'"), 1);
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine::render_test
