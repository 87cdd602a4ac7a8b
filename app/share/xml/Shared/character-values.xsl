<?xml version="1.0" encoding="UTF-8"?>
<!-- Totals of a character or monster document, shared by the sheets and the stat blocks.
     Each template is called with the creature (character, monster or animal) as context. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<!-- The value of a named modifier, 0 when absent or not a number. -->
	<xsl:template name="modifier">
		<xsl:param name="modifiers"/>
		<xsl:param name="name"/>
		<xsl:variable name="value" select="$modifiers/modifier[@name = $name]/@value"/>
		<xsl:choose>
			<xsl:when test="string(number($value)) != 'NaN'"><xsl:value-of select="number($value)"/></xsl:when>
			<xsl:otherwise>0</xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<xsl:template name="sign">
		<xsl:param name="value"/>
		<xsl:if test="number($value) &gt;= 0">+</xsl:if>
		<xsl:value-of select="number($value)"/>
	</xsl:template>

	<!-- Armour class: which is "total", "touch" or "flat", or "all" for the stat block's
	     "15, touch 11, flat-footed 14" from one pass over the modifiers. -->
	<xsl:template name="armor-class">
		<xsl:param name="which" select="'total'"/>
		<xsl:variable name="m" select="armor-class/modifiers"/>
		<xsl:variable name="base" select="sum($m/modifier[@name = 'base']/@value)"/>
		<xsl:variable name="natural" select="sum($m/modifier[@name = 'natural']/@value)"/>
		<xsl:variable name="dex" select="sum($m/modifier[@name = 'ability']/@value)"/>
		<xsl:variable name="armor" select="sum($m/modifier[@name = 'armor']/@value)"/>
		<xsl:variable name="shield" select="sum($m/modifier[@name = 'shield']/@value)"/>
		<xsl:variable name="size" select="sum($m/modifier[@name = 'size']/@value)"/>
		<xsl:variable name="misc" select="sum($m/modifier[@name = 'misc']/@value)"/>
		<xsl:variable name="total" select="$base + $natural + $dex + $armor + $shield + $size + $misc"/>
		<!-- Uncanny dodge keeps the Dexterity bonus when caught flat-footed. -->
		<xsl:variable name="uncanny" select="features/class-features/class-feature/feature[contains(., 'Uncanny Dodge')] | features/special-qualities/special-quality[contains(translate(., 'UD', 'ud'), 'uncanny dodge')]"/>
		<xsl:choose>
			<xsl:when test="$which = 'touch'"><xsl:value-of select="$base + $dex + $size + $misc"/></xsl:when>
			<xsl:when test="$which = 'flat' and $dex &gt; 0 and not($uncanny)"><xsl:value-of select="$total - $dex"/></xsl:when>
			<xsl:when test="$which = 'all'">
				<xsl:value-of select="$total"/>
				<xsl:text>, touch </xsl:text>
				<xsl:value-of select="$base + $dex + $size + $misc"/>
				<xsl:text>, flat-footed </xsl:text>
				<xsl:choose>
					<xsl:when test="$dex &gt; 0 and not($uncanny)"><xsl:value-of select="$total - $dex"/></xsl:when>
					<xsl:otherwise><xsl:value-of select="$total"/></xsl:otherwise>
				</xsl:choose>
			</xsl:when>
			<xsl:otherwise><xsl:value-of select="$total"/></xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<xsl:template name="save-total">
		<xsl:param name="save"/>
		<xsl:variable name="m" select="$save/modifiers"/>
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="sum($m/modifier[@name = 'base' or @name = 'ability' or @name = 'magic' or @name = 'misc']/@value)"/>
		</xsl:call-template>
	</xsl:template>

	<xsl:template name="initiative-total">
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="sum(initiative/modifiers/modifier[@name = 'ability' or @name = 'misc']/@value)"/>
		</xsl:call-template>
	</xsl:template>

	<xsl:template name="skill-total">
		<xsl:param name="skill" select="."/>
		<xsl:call-template name="sign">
			<xsl:with-param name="value" select="floor(sum($skill/modifiers/modifier[@name = 'rank' or @name = 'ability' or @name = 'misc']/@value))"/>
		</xsl:call-template>
	</xsl:template>

	<!-- "Human Fighter 5" style line: race and the class summary. -->
	<xsl:template name="race-and-classes">
		<xsl:value-of select="race"/>
		<xsl:if test="string(classes/string) != ''">
			<xsl:text> </xsl:text>
			<xsl:value-of select="classes/string"/>
		</xsl:if>
	</xsl:template>

	<!-- The first land speed, else the first speed, in feet. -->
	<xsl:template name="speed">
		<xsl:for-each select="speeds/speed">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:if test="position() &gt; 1"><xsl:value-of select="name"/><xsl:text> </xsl:text></xsl:if>
			<xsl:value-of select="value"/>
			<xsl:text> ft.</xsl:text>
		</xsl:for-each>
	</xsl:template>

</xsl:stylesheet>
