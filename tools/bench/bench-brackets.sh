# Sourced by the batch benchmarks: make_brackets TESTDATA WORK FOLDER COUNT fills WORK/FOLDER with
# COUNT brackets of three 24-megapixel photos, the room photos upscaled to 6000 x 4000 with
# ImageMagick (EXIF kept) into WORK/big, where they stay between runs. Bracket b holds three
# neighbouring exposures starting at b mod 5, as symbolic links whose names sort into brackets of
# three.
make_brackets() {
    local testdata=$1 work=$2 folder=$3 count=$4 exposure big b f
    mkdir -p "$work/big" "$work/$folder"
    for exposure in 0 1 2 3 4 5 6; do
        big=$work/big/room_$exposure.jpg
        [ -s "$big" ] || convert "$testdata/brackets/room/stack_room_exp_$exposure.jpg" -resize '6000x4000!' \
            -quality 92 "$big"
    done
    rm -f "$work/$folder"/*.jpg
    for b in $(seq 0 $((count - 1))); do
        for f in 0 1 2; do
            ln -s "$work/big/room_$(( b % 5 + f )).jpg" "$work/$folder/$(printf 'b%02d_%d' "$b" "$f").jpg"
        done
    done
}
