# Sourced: font_set_config SET DIR writes DIR/fonts.conf, a fontconfig configuration of the
# system's rules with only the set's font folders, so that what a test sees does not hang on the
# fonts this machine happens to have; it sets FONTCONFIG_FILE to it.
# SET: desktop   Noto Sans CJK, Droid Sans Fallback and DejaVu, as a desktop with ghostscript has
#      noto      Noto Sans CJK alone
#      wqy       WenQuanYi Micro Hei and DejaVu
font_set_config() {
    local set=$1 dir=$2 folders folder
    case "$set" in
    desktop) folders=(opentype/noto truetype/droid truetype/dejavu) ;;
    noto) folders=(opentype/noto) ;;
    wqy) folders=(truetype/wqy truetype/dejavu) ;;
    *) echo "unknown font set: $set" >&2; return 2 ;;
    esac
    mkdir -p "$dir/cache"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for folder in "${folders[@]}"; do
            [ -d "/usr/share/fonts/$folder" ] || { echo "missing fonts: /usr/share/fonts/$folder (./build.sh deps)" >&2; return 1; }
            echo "  <dir>/usr/share/fonts/$folder</dir>"
        done
        echo "  <cachedir>$dir/cache</cachedir>"
        echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo '</fontconfig>'
    } >"$dir/fonts.conf"
    export FONTCONFIG_FILE="$dir/fonts.conf"
}
