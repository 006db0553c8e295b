import QtQuick
import QtTest
import Tolvan.DesignSystem

TestCase {
    id: testCase

    name: "RecordButton"
    width: 300
    height: 300
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        RecordButton {}
    }

    function init() {
        Appearance.dark = false
        Appearance.reduceMotion = false
    }

    function cleanup() {
        init()
    }

    function makeButton(properties) {
        return createTemporaryObject(buttonComponent, testCase, properties)
    }

    function part(button, name) {
        return findChild(button, name)
    }

    function awaitScale(item, expected) {
        tryVerify(() => Math.abs(item.scale - expected) < 1e-6, 2000,
                  "scale " + item.scale + ", expected " + expected)
    }

    // While recording the halo grows with the level up to 0.45: 1 + min(level, 0.45) × 0.72.
    function test_haloScale_data() {
        return [
            { tag: "recording, level -1", phase: RecordPhase.Recording, level: -1, scale: 0.28 },
            { tag: "recording, level 0", phase: RecordPhase.Recording, level: 0, scale: 1 },
            { tag: "recording, level 0.3", phase: RecordPhase.Recording, level: 0.3, scale: 1.216 },
            { tag: "recording, level 1", phase: RecordPhase.Recording, level: 1, scale: 1.324 },
            { tag: "recording, level 5", phase: RecordPhase.Recording, level: 5, scale: 1.324 },
            { tag: "idle, level 1", phase: RecordPhase.Idle, level: 1, scale: 1 },
            { tag: "processing, level 1", phase: RecordPhase.Processing, level: 1, scale: 1 },
        ]
    }

    function test_haloScale(data) {
        const button = makeButton({ phase: data.phase, level: data.level })
        awaitScale(part(button, "halo"), data.scale)
    }

    function test_reduceMotionKeepsTheHaloStillWhileRecording() {
        Appearance.reduceMotion = true
        const button = makeButton({ phase: RecordPhase.Recording, level: 0.3 })
        const halo = part(button, "halo")

        for (const level of [1, 0.2, 5]) {
            button.level = level
            wait(50)
            compare(halo.scale, 1)
        }
    }

    function test_levelChangesEaseTheHalo() {
        const button = makeButton({ phase: RecordPhase.Recording, level: 0 })
        const halo = part(button, "halo")
        awaitScale(halo, 1)

        button.level = 1

        verify(halo.scale < 1.324)
        awaitScale(halo, 1.324)
    }

    // Each phase: its glyph, and the disc and halo colours; processing keeps the resting colours.
    function test_phase_data() {
        return [
            { tag: "idle", phase: RecordPhase.Idle, glyph: "micGlyph",
              disc: "#d9a6ac", halo: "#ecd9da" },
            { tag: "recording", phase: RecordPhase.Recording, glyph: "stopGlyph",
              disc: "#c2606c", halo: "#33c2606c" },
            { tag: "processing", phase: RecordPhase.Processing, glyph: "spinner",
              disc: "#d9a6ac", halo: "#ecd9da" },
        ]
    }

    function test_phase(data) {
        const button = makeButton({ phase: RecordPhase.Processing })
        wait(Motion.phaseSpringDuration)

        button.phase = data.phase

        for (const glyph of ["micGlyph", "stopGlyph", "spinner"]) {
            tryCompare(part(button, glyph), "opacity", glyph === data.glyph ? 1 : 0, 2000, glyph)
        }
        compare(part(button, "spinner").running, data.phase === RecordPhase.Processing)
        tryVerify(() => String(part(button, "disc").color) === data.disc, 2000, "disc")
        tryVerify(() => String(part(button, "halo").color) === data.halo, 2000, "halo")
    }

    function test_glyphsAreTheMicAndStopSymbolsInWhite() {
        const button = makeButton({})
        const mic = part(button, "micGlyph")
        const stop = part(button, "stopGlyph")

        compare(mic.text, "\ue029")
        compare(stop.text, "\ue047")
        compare(mic.font.family, "Material Icons")
        compare(String(mic.color), "#ffffff")
        compare(String(stop.color), "#ffffff")
        compare(String(part(button, "spinner").color), "#ffffff")
    }

    // Phase changes spring, reduce motion or not; colours follow the appearance at once.
    function test_phaseChangeSprings_data() {
        return [{ tag: "with motion", reduceMotion: false },
                { tag: "reduce motion", reduceMotion: true }]
    }

    function test_phaseChangeSprings(data) {
        Appearance.reduceMotion = data.reduceMotion
        const button = makeButton({ phase: RecordPhase.Idle })
        const disc = part(button, "disc")

        button.phase = RecordPhase.Recording

        compare(String(disc.color), "#d9a6ac")
        compare(part(button, "stopGlyph").opacity, 0)
        tryVerify(() => String(disc.color) === "#c2606c", 2000)
        Appearance.dark = true
        compare(String(disc.color), "#d3737f")
    }

    function test_measuresScaleWithSize_data() {
        return [{ tag: "208", size: 208 }, { tag: "104", size: 104 }, { tag: "300", size: 300 }]
    }

    function test_measuresScaleWithSize(data) {
        const button = makeButton({ size: data.size })
        const unit = data.size / 208

        compare(button.implicitWidth, data.size)
        compare(button.implicitHeight, data.size)
        compare(part(button, "halo").width, data.size)
        fuzzyCompare(part(button, "disc").width, 140 * unit, 1e-9)
        fuzzyCompare(part(button, "micGlyph").font.pixelSize, Math.round(44 * unit), 1)
        fuzzyCompare(part(button, "stopGlyph").font.pixelSize, Math.round(38 * unit), 1)
    }

    function test_hitAreaIsTheCircle_data() {
        return [
            { tag: "centre", x: 104, y: 104, inside: true },
            { tag: "top edge", x: 104, y: 1, inside: true },
            { tag: "left edge", x: 1, y: 104, inside: true },
            { tag: "corner", x: 4, y: 4, inside: false },
            { tag: "just outside the rim", x: 104 + 74, y: 104 + 74, inside: false },
            { tag: "just inside the rim", x: 104 + 73, y: 104 + 73, inside: true },
        ]
    }

    function test_hitAreaIsTheCircle(data) {
        const button = makeButton({ size: 208 })
        compare(button.contains(Qt.point(data.x, data.y)), data.inside)
    }
}
