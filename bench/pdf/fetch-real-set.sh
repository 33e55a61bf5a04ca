#!/usr/bin/env bash
# Fetches the real-document set that the comparison harness is measured on:
# PDFs from Debian documentation packages (TeX manuals and slides, tikz and
# pgf pictures, graphviz and xfig guides, Japanese and CJK samples, font
# specimens). The set is not committed; this script makes it from the
# packages by name, so that every machine measures the same files.
#
#   bash bench/pdf/fetch-real-set.sh OUTDIR
#
# Needs apt-get (the packages are downloaded, not installed) and dpkg-deb.
set -euo pipefail
out=${1:?usage: fetch-real-set.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work="$out/.debs"
mkdir -p "$work/x"

packages=(graphviz-doc xfig-doc texlive-latex-recommended-doc texlive-lang-japanese texlive-lang-cjk
  texlive-pictures-doc texlive-latex-base-doc texlive-fonts-recommended-doc)

# Each entry: file name in the set, then its path inside the packages.
files=(
  dotguide.pdf usr/share/doc/graphviz/pdf/dotguide.pdf.gz
  neatoguide.pdf usr/share/doc/graphviz/pdf/neatoguide.pdf.gz
  xfig-howto.pdf usr/share/doc/xfig/xfig-howto.pdf
  beamer-conference-talk.pdf usr/share/doc/texlive-doc/latex/beamer/beamerexample-conference-talk.pdf
  beamer-lecture.pdf usr/share/doc/texlive-doc/latex/beamer/beamerexample-lecture-beamer-version.pdf
  jlshort.pdf usr/share/doc/texlive-doc/latex/lshort-japanese/jlshort.pdf
  babel-japanese.pdf usr/share/doc/texlive-doc/generic/babel-japanese/babel-japanese.pdf
  CJKpunct.pdf usr/share/doc/texlive-doc/latex/cjkpunct/CJKpunct.pdf
  bxcjkjatype-beamer.pdf usr/share/doc/texlive-doc/latex/bxcjkjatype/sample-bxcjkjatype-beamer.pdf
  japanese-mathformulas.pdf usr/share/doc/texlive-doc/lualatex/japanese-mathformulas/japanese-mathformulas-sample.pdf
  tikz-cd-doc.pdf usr/share/doc/texlive-doc/latex/tikz-cd/tikz-cd-doc.pdf
  tikzorbital.pdf usr/share/doc/texlive-doc/latex/tikzorbital/tikzorbital.pdf
  hf-tikz.pdf usr/share/doc/texlive-doc/latex/hf-tikz/hf-tikz.pdf
  tikz-trackschematic-snippets.pdf usr/share/doc/texlive-doc/latex/tikz-trackschematic/tikz-trackschematic-snippets.pdf
  usrguide.pdf usr/share/doc/texlive-doc/latex/base/usrguide.pdf
  fntguide.pdf usr/share/doc/texlive-doc/latex/base/fntguide.pdf
  clsguide.pdf usr/share/doc/texlive-doc/latex/base/clsguide.pdf
  psnfss2e.pdf usr/share/doc/texlive-doc/latex/psnfss/psnfss2e.pdf
  pazotest.pdf usr/share/doc/texlive-doc/latex/mathpazo/pazotest.pdf
  txfontsdoc.pdf usr/share/doc/texlive-doc/fonts/txfonts/txfontsdoc.pdf
)

(cd "$work" && apt-get download "${packages[@]}" > /dev/null)
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/x"; done
for ((i = 0; i < ${#files[@]}; i += 2)); do
  name=${files[i]}
  src="$work/x/${files[i + 1]}"
  case "$src" in
  *.gz) gzip -dc "$src" > "$out/$name" ;;
  *) cp "$src" "$out/$name" ;;
  esac
done
rm -rf "$work"
pages=0
for f in "$out"/*.pdf; do
  pages=$((pages + $(pdfinfo "$f" | awk '/^Pages:/{print $2}')))
done
echo "fetch-real-set.sh: $(ls "$out"/*.pdf | wc -l) files, $pages pages in $out"
