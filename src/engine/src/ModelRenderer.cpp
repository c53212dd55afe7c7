/*
 * Binds the model, size, colors, offset, variant, tint and amount members to names for reflection,
 * by which the fields are then known.
 */
#include "engine/ModelRenderer.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void ModelRenderer::Reflect(RecordType<ModelRenderer>& t) {
    t.Field("model", &ModelRenderer::_model)
        .Field("size", &ModelRenderer::_size)
        .Field("colors", &ModelRenderer::_colors)
        .Field("offset", &ModelRenderer::_offset)
        .Field("variant", &ModelRenderer::_variant)
        .Field("tint", &ModelRenderer::_tint)
        .Field("amount", &ModelRenderer::_amount);
}

}  // namespace engine
