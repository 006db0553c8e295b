#!/usr/bin/env bash
# Puts the Moonshine speech library and its tiny English model into a cache that the build, the
# tests and `cmake --install` read. The files come from one pinned Python wheel, downloaded with
# pip and checked against its SHA-256; nothing is installed into any Python environment. Without
# a network the step is skipped and Tolvan recognises with PocketSphinx.
#
# Cache: $TOLVAN_MOONSHINE_DIR, else ${XDG_CACHE_HOME:-~/.cache}/tolvan/moonshine (the build's
# default too). Cheap when the cache already holds this wheel's files.
set -euo pipefail

version=0.1.0
wheel=moonshine_voice-$version-py3-none-manylinux_2_34_x86_64.whl
wheel_sha256=0f833deb43bad5dcfb4cfd3257b6df83ef9abd3f27be3199622fe41932e8d916
# auditwheel renamed the bundled ONNX Runtime; the library finds it beside itself.
onnxruntime=libonnxruntime-13ab8084.so.1

cache=${TOLVAN_MOONSHINE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvan/moonshine}
stamp=$cache/wheel.sha256

if [[ -f $stamp && $(<"$stamp") == "$wheel_sha256" ]]; then
    exit 0
fi
if [[ $(uname -m) != x86_64 ]]; then
    echo "Moonshine: no wheel for $(uname -m); Tolvan will use PocketSphinx."
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "moonshine-voice==$version --hash=sha256:$wheel_sha256" >"$work/requirements.txt"
# The wheel is the same for every Python 3; the target is named so that the interpreter running
# pip does not matter.
if ! python3 -m pip download --quiet --disable-pip-version-check --no-deps \
    --only-binary=:all: --platform manylinux_2_34_x86_64 --python-version 3.11 \
    --require-hashes -r "$work/requirements.txt" --retries 1 --timeout 20 -d "$work"; then
    echo "Moonshine: the wheel could not be downloaded; Tolvan will use PocketSphinx."
    exit 0
fi
echo "$wheel_sha256  $work/$wheel" | sha256sum --check --quiet

unzip -q "$work/$wheel" -d "$work/wheel" \
    "moonshine_voice/libmoonshine.so" "moonshine_voice.libs/$onnxruntime" \
    "moonshine_voice/assets/tiny-en/*" "moonshine_voice-$version.dist-info/licenses/LICENSE"

# The library and ONNX Runtime side by side (the library's RPATH has $ORIGIN); the model under
# the name of its architecture.
staged=$work/moonshine
mkdir -p "$staged/tiny-en"
cp "$work/wheel/moonshine_voice/libmoonshine.so" "$work/wheel/moonshine_voice.libs/$onnxruntime" \
    "$staged/"
cp "$work/wheel/moonshine_voice/assets/tiny-en/"{encoder_model.ort,decoder_model_merged.ort,tokenizer.bin} \
    "$staged/tiny-en/"
cp "$work/wheel/moonshine_voice-$version.dist-info/licenses/LICENSE" "$staged/LICENSE"
echo "$wheel_sha256" >"$staged/wheel.sha256"

mkdir -p "$(dirname "$cache")"
rm -rf "$cache"
mv "$staged" "$cache"
echo "Moonshine $version is in $cache"
